#!/bin/sh
# Makes geo_grid_reference.txt: grid coordinates of WGS 84 positions computed with PROJ
# (Debian package proj-bin). Run once from this folder: sh geo_grid_reference.sh
# Each output line: key, latitude, longitude (WGS 84, degrees), easting, northing (metres),
# then the WGS 84 latitude and longitude that PROJ gives back for the easting and northing
# rounded to the metre (the parsing reference: a text holds whole metres).
# Datums other than WGS 84 use the three-parameter shifts of the program's datum table
# (+towgs84 with whole metres); grids on WGS 84 are projected directly with proj.
# Where the program deliberately uses other constants than the published grid, the PROJ
# definition below uses the program's constants (British Grid scale 0.9996, the French
# Lambert zones with the central meridian 2.3372222 and zone 4's origin 234 / 4185861,
# the Swiss origin latitude 46.9524040), and the tests state the difference.
set -e
out=geo_grid_reference.txt
W="+proj=longlat +datum=WGS84 +to"
DHDN="+ellps=bessel +towgs84=606,23,413"
CH="+ellps=bessel +towgs84=674,15,405"
OSGB="+ellps=airy +towgs84=375,-111,431"
IRE="+ellps=mod_airy +towgs84=506,-122,611"
NTF="+ellps=clrk80ign +towgs84=-168,-60,320"
NZGD="+ellps=intl +towgs84=84,-22,209"
ED50="+ellps=intl +towgs84=-87,-98,-121"
SWISS="+proj=somerc +lat_0=46.95240400614 +lon_0=7.43958333 +k_0=1 +x_0=600000 +y_0=200000"
GB="+proj=tmerc +lat_0=49 +lon_0=-2 +k=0.9996 +x_0=400000 +y_0=-100000"
IRL="+proj=tmerc +lat_0=53.5 +lon_0=-8 +k=1.000035 +x_0=200000 +y_0=250000"
L="+proj=lcc +lon_0=2.3372222"
L1="$L +lat_1=48.59852285 +lat_2=50.39591163 +lat_0=49.5 +x_0=600000 +y_0=1200000"
L2="$L +lat_1=45.898918964419 +lat_2=47.696014502038 +lat_0=46.8 +x_0=600000 +y_0=2200000"
L3="$L +lat_1=43.19929127 +lat_2=44.99609381 +lat_0=44.1 +x_0=600000 +y_0=3200000"
L4="$L +lat_1=41.56038784 +lat_2=42.76766347 +lat_0=42.165 +x_0=234 +y_0=4185861"
NZ="+proj=nzmg +lat_0=-41 +lon_0=173 +x_0=2510000 +y_0=6023150"

# key lat lon, then the command reading "lon lat" lines
run() { key=$1 lat=$2 lon=$3; shift 3
  r=$(echo "$lon $lat 0" | "$@" -f %.3f | awk '{print $1 "\t" $2}')
  i=$(echo "$r" | awk '{printf "%.0f %.0f 0\n", $1, $2}' | "$@" -I -f %.9f | awk '{print $2 "\t" $1}')
  printf '%s\t%s\t%s\t%s\t%s\n' "$key" "$lat" "$lon" "$r" "$i" >> $out; }
cs() { key=$1 lat=$2 lon=$3; shift 3; run $key $lat $lon cs2cs $W "$@"; }
pj() { key=$1 lat=$2 lon=$3; shift 3; run $key $lat $lon proj "$@"; }

: > $out
pj utm32_wgs 48.137 11.575 +proj=utm +zone=32 +ellps=WGS84
pj utm32_wgs 60.0 4.0 +proj=utm +zone=32 +ellps=WGS84
pj utm33_wgs 75.0 10.0 +proj=utm +zone=33 +ellps=WGS84
pj utm37_wgs 75.0 35.0 +proj=utm +zone=37 +ellps=WGS84
pj utm32_wgs 63.9 3.1 +proj=utm +zone=32 +ellps=WGS84
pj utm31_wgs 72.1 0.1 +proj=utm +zone=31 +ellps=WGS84
pj utm31_wgs 83.9 8.9 +proj=utm +zone=31 +ellps=WGS84
pj utm33_wgs 72.1 9.1 +proj=utm +zone=33 +ellps=WGS84
pj utm33_wgs 72.1 20.9 +proj=utm +zone=33 +ellps=WGS84
pj utm35_wgs 72.1 21.1 +proj=utm +zone=35 +ellps=WGS84
pj utm35_wgs 72.1 32.9 +proj=utm +zone=35 +ellps=WGS84
pj utm37_wgs 72.1 33.1 +proj=utm +zone=37 +ellps=WGS84
pj utm56s_wgs -79.9 155.0 +proj=utm +zone=56 +south +ellps=WGS84
pj utm34s_wgs -33.9249 18.4241 +proj=utm +zone=34 +south +ellps=WGS84
pj utm17s_wgs -0.5 -78.5 +proj=utm +zone=17 +south +ellps=WGS84
pj utm60_wgs 0.2 177.1 +proj=utm +zone=60 +ellps=WGS84
cs utm31_ed50 52.0 5.0 +proj=utm +zone=31 $ED50
cs utm30_ed50 40.4168 -3.7038 +proj=utm +zone=30 $ED50
cs gk4_dhdn 48.137 11.575 +proj=tmerc +lat_0=0 +lon_0=12 +k=1 +x_0=4500000 +y_0=0 $DHDN
cs gk4_dhdn 52.52 13.405 +proj=tmerc +lat_0=0 +lon_0=12 +k=1 +x_0=4500000 +y_0=0 $DHDN
cs gk3_dhdn 54.8 7.5 +proj=tmerc +lat_0=0 +lon_0=9 +k=1 +x_0=3500000 +y_0=0 $DHDN
cs gk3_dhdn 50.11 8.68 +proj=tmerc +lat_0=0 +lon_0=9 +k=1 +x_0=3500000 +y_0=0 $DHDN
pj gk3_wgs 51.0 10.0 +proj=tmerc +lat_0=0 +lon_0=9 +k=1 +x_0=3500000 +y_0=0 +ellps=WGS84
cs swiss_ch1903 46.9511 7.4386 $SWISS $CH
cs swiss_ch1903 47.3769 8.5417 $SWISS $CH
cs swiss_ch1903 46.2044 6.1432 $SWISS $CH
pj swiss_wgs 46.5 8.0 $SWISS +ellps=WGS84
cs gb_osgb36 51.5007 -0.1246 $GB $OSGB
cs gb_osgb36 55.9533 -3.1883 $GB $OSGB
cs gb_osgb36 50.066 -5.715 $GB $OSGB
cs gb_osgb36 58.64 -3.07 $GB $OSGB
pj gb_wgs 53.0 -1.5 $GB +ellps=WGS84
cs irl_ire65 53.3498 -6.2603 $IRL $IRE
cs irl_ire65 51.8985 -8.4756 $IRL $IRE
cs irl_ire65 54.5973 -5.9301 $IRL $IRE
pj irl_wgs 53.27 -9.05 $IRL +ellps=WGS84
cs lam1_ntf 48.8566 2.3522 $L1 $NTF
cs lam2_ntf 47.9029 1.9093 $L2 $NTF
cs lam3_ntf 43.6047 1.4442 $L3 $NTF
cs lam4_ntf 41.9192 8.7386 $L4 $NTF
cs lam2z_ntf 48.8566 2.3522 $L2 $NTF
pj lam2_wgs 46.5 2.0 $L2 +ellps=WGS84
cs nz_nzgd49 -41.2865 174.7762 $NZ $NZGD
cs nz_nzgd49 -36.8485 174.7633 $NZ $NZGD
cs nz_nzgd49 -43.5321 172.6362 $NZ $NZGD
pj nz_wgs -41.0 173.0 $NZ +ellps=intl
pj l93_grs80 48.8566 2.3522 +proj=lcc +lat_0=46.5 +lon_0=3 +lat_1=44 +lat_2=49 +x_0=700000 +y_0=6600000 +ellps=GRS80
cs tm31_ed50 52.0 5.0 +proj=utm +zone=31 $ED50
