; CORPSCON point file
; Datum: WGS 84
; Geographic coordinates: latitude north and longitude west, degrees minutes seconds
; Point, Latitude, Longitude
