#pragma once
// New Zealand Map Grid, forward and inverse, on the International 1924 ellipsoid with the
// origin 41 S, 173 E, in single-precision complex arithmetic. Values are without the false
// origin (easting 2510000 m, northing 6023150 m).

namespace geo {

// A complex number of two single-precision parts.
struct complex_f {
    float re = 0;
    float im = 0;
};

complex_f c_add(complex_f a, complex_f b);
complex_f c_mul(complex_f a, complex_f b);
complex_f c_div(complex_f a, complex_f b);
complex_f c_skal(float k, complex_f c);

// lam, phi in radians; x easting, y northing in metres.
void nzmg_hin(float lam, float phi, double& x, double& y);
void nzmg_zurueck(float x, float y, double& lam, double& phi);

} // namespace geo
