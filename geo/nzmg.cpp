/*
 * Converts between latitude and longitude and the plane of the New Zealand grid by power series
 * with complex arguments. Going forward, the latitude difference becomes an isometric latitude, is
 * paired with the longitude difference as one complex number and is sent through series B. The
 * inverse estimates that number with series C, refines it against B, and turns its real part back
 * into a latitude with D. In these complex numbers the real part points north and the imaginary
 * part east.
 */
#include "geo/nzmg.h"

#include "geo/state.h"

namespace geo {

namespace {

// Coefficients of the published New Zealand Map Grid definition.
// Isometric latitude from the latitude difference (units of 10^5 arc seconds).
constexpr float A[10] = {0.6399175073f, -0.1358797613f, 0.063294409f, -0.02526853f, 0.0117879f,
                         -0.0055161f,   0.0026906f,     -0.001333f,   0.00067f,     -0.00034f};
// Forward complex series.
constexpr complex_f B[6] = {{0.7557853228f, 0.0f},        {0.249204646f, 0.003371507f},
                            {-0.001541739f, 0.041058560f}, {-0.10162907f, 0.01727609f},
                            {-0.26623489f, -0.36249218f},  {-0.6870983f, -1.1651967f}};
// Starting value of the inverse.
constexpr complex_f C[6] = {{1.3231270439f, 0.0f},       {-0.577245789f, -0.007809598f},
                            {0.508307513f, -0.112208952f}, {-0.15094762f, 0.18200602f},
                            {1.01418179f, 1.64497696f},    {1.9660549f, 2.5127645f}};
// Latitude difference from the isometric latitude.
constexpr double D[9] = {1.5627014243, 0.5185406398, -0.03333098, -0.1052906, -0.0368594,
                         0.007317,     0.01220,      0.00394,     -0.0013};

constexpr float halbachse = 6378388.0f;
constexpr double mittelmeridian = 3.019419605950187; // 173 degrees
// 3600 arc seconds per degree divided by 100000: a place at 40 S lies 1 degree north of the origin
// and gives 0.036.
constexpr double breiteneinheit = 0.036;             // degrees to 10^5 arc seconds

} // namespace

complex_f c_add(complex_f a, complex_f b) { return {a.re + b.re, a.im + b.im}; }

complex_f c_mul(complex_f a, complex_f b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

// Multiplies by the conjugate of b and divides by its squared length q. There is no test for b =
// 0, so the caller must supply a divisor other than zero.
complex_f c_div(complex_f a, complex_f b) {
    const float q = b.re * b.re + b.im * b.im;
    const float re = a.re * b.re + a.im * b.im;
    const float im = a.im * b.re - a.re * b.im;
    return {re / q, im / q};
}

complex_f c_skal(float k, complex_f c) { return {k * c.re, k * c.im}; }

void nzmg_hin(float lam, float phi, double& x, double& y) {
    // The offset of 41 is added because southern latitudes are negative; the origin itself gives
    // 0, and then both series start from 0.
    const float dphi = static_cast<float>((phi / deg_rad + 41) * breiteneinheit);
    float dpsi = 0, potenz = 1;
    for (float a : A) {
        potenz *= dphi;
        dpsi += a * potenz;
    }
    const complex_f zeta{dpsi, static_cast<float>(lam - mittelmeridian)};
    complex_f z{0, 0}, zp{1, 0};
    for (const complex_f& b : B) {
        zp = c_mul(zp, zeta);
        z = c_add(z, c_mul(b, zp));
    }
    // Real part to y, imaginary part to x; swapping them would exchange northing and easting.
    y = static_cast<double>(halbachse) * z.re;
    x = static_cast<double>(halbachse) * z.im;
}

void nzmg_zurueck(float x, float y, double& lam, double& phi) {
    const complex_f z{y / halbachse, x / halbachse};
    complex_f theta{0, 0}, zp{1, 0};
    for (const complex_f& c : C) {
        zp = c_mul(zp, z);
        theta = c_add(theta, c_mul(c, zp));
    }
    // Two Newton-Raphson steps.
    for (int schritt = 0; schritt < 2; ++schritt) {
        // Solves B(theta) = z. Numerator z + sum of (i-1) B_i theta^i, denominator B_1 + sum of i
        // B_i theta^(i-1), which yields the new theta directly and not a correction to it.
        complex_f zaehler = z, nenner = B[0], tp = theta; // tp = theta^(i-1) for term i
        for (int i = 2; i <= 6; ++i) {
            const complex_f tprev = tp;           // theta^(i-1)
            tp = c_mul(tp, theta);                // theta^i
            zaehler = c_add(zaehler, c_skal(static_cast<float>(i - 1), c_mul(B[i - 1], tp)));
            nenner = c_add(nenner, c_skal(static_cast<float>(i), c_mul(B[i - 1], tprev)));
        }
        theta = c_div(zaehler, nenner);
    }
    const double dpsi = theta.re, dlam = theta.im;
    double dphi = 0, p = 1;
    for (double d : D) {
        p *= dpsi;
        dphi += d * p;
    }
    // Reverses the scaling of the forward direction: the sum 0.036 becomes 1 degree, hence 40 S.
    phi = (dphi / breiteneinheit - 41) * deg_rad;
    lam = dlam + 173 * deg_rad;
}

} // namespace geo
