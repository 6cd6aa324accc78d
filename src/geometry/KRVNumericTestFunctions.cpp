/*
 * Applies the generic bisection and the 3×3 elimination to the test functions of the header. The
 * Newton solver evaluates all nine slopes and the three negated function values at the current
 * iterate, solves for the step and adds it, until the step is small or the passes run out.
 */
#include "geometry/KRVNumericTestFunctions.h"

#include "geometry/KRVLinearSolvers.h"
#include "geometry/KRVRootFinding.h"

double KRVBisectTestQuintic(double a, double b, double epsilon) noexcept
{
    return KRVRootFindingDetail::bisect(KRVTestQuintic, a, b, epsilon, -1);
}

bool KRVSolveTestSystemNewton(double& x, double& y, double& z)
{
    KRVDoubleMatrix jacobian(1, 3, 1, 3);
    KRVDoubleVector delta(1, 3);
    for (int step = 1; step <= 100; ++step) {
        const double row1[] = {KRVTestSystemF1SlopeX(x, y, z), KRVTestSystemF1SlopeY(x, y, z),
                               KRVTestSystemF1SlopeZ(x, y, z)};
        const double row2[] = {KRVTestSystemF2SlopeX(x, y, z), KRVTestSystemF2SlopeY(x, y, z),
                               KRVTestSystemF2SlopeZ(x, y, z)};
        const double row3[] = {KRVTestSystemF3SlopeX(x, y, z), KRVTestSystemF3SlopeY(x, y, z),
                               KRVTestSystemF3SlopeZ(x, y, z)};
        for (int j = 1; j <= 3; ++j) {
            jacobian[1][j] = row1[j - 1];
            jacobian[2][j] = row2[j - 1];
            jacobian[3][j] = row3[j - 1];
        }
        delta[1] = -KRVTestSystemF1(x, y, z);
        delta[2] = -KRVTestSystemF2(x, y, z);
        delta[3] = -KRVTestSystemF3(x, y, z);
        // The solution comes back in delta, replacing the right-hand side, so both arguments must
        // be filled anew on each pass.
        KRVSolveGaussPivot3(jacobian, delta);
        x += delta[1];
        y += delta[2];
        z += delta[3];
        // Tested after the step is added, so a true answer includes the last correction. A NaN
        // step never passes and ends in false.
        if (std::abs(delta[1]) + std::abs(delta[2]) + std::abs(delta[3]) <= 1e-8)
            return true;
    }
    return false;
}
