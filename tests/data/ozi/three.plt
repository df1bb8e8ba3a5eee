OziExplorer Track Point File Version 2.0
WGS 84
Altitude is in Feet
Reserved 3
0,2,255,Walk,0
 3 
  47.50000, 008.25000, 1, 1312, 38547.354224537
 -47.50000, -008.25000, 0, -777, 32873
  07.50000, 000.25000, 1, -39, 35797.6945023148
