#pragma once
// Lambert conformal conic projection with two standard parallels on the ellipsoid of the
// datum selected in the main window (state().datum). Plane coordinates are metres without
// false easting and northing.
//
// The parameters (origin latitude phi0, standard parallels phi1 and phi2, central meridian
// lam0) are radians in single precision, by reference: phi1 = 1000 marks "not given"; the
// parameters then come from state().proj_param and the drawn area (box_min, box_max) and
// are written back.

namespace geo {

// Forward. Any failure inside gives x = y = 0 (and a line in the communication log).
void lambert_hin(double phi, double lam, double& x, double& y, float& phi0, float& phi1,
                 float& phi2, float& lam0);
// Inverse. Arithmetic failures are thrown as platform::Error.
void lambert_zurueck(float x, float y, double& lam, double& phi, float& phi0, float& phi1,
                     float& phi2, float& lam0);

} // namespace geo
