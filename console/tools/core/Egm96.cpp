/*
 * Interpolates a geoid undulation bilinearly in a one-degree grid. Rows run from latitude -90
 * upward and columns from longitude 0 eastward. A non-finite or out-of-range input gives 0.
 */
#include "Egm96.h"

#include <cmath>

double Egm96::undulation(double latDeg, double lonDeg)
{
    if (!std::isfinite(latDeg) || !std::isfinite(lonDeg) || latDeg < -90.0 || latDeg > 90.0)
        return 0.0;
    // The grid runs 0..360 east; a western longitude is the same meridian 360 degrees on.
    double lon = std::fmod(lonDeg, 360.0);
    if (lon < 0.0)
        lon += 360.0;
    const double y = latDeg + 90.0;
    int row = int(std::floor(y));
    int col = int(std::floor(lon));
    // Clamping to the last cell lets latitude 90 use the top cell with fy = 1 instead of reading
    // past the grid.
    if (row > Rows - 2)
        row = Rows - 2;
    if (col > Columns - 2)
        col = Columns - 2;
    const double fy = y - row;
    const double fx = lon - col;
    const double v = (1 - fy) * ((1 - fx) * grid[row][col] + fx * grid[row][col + 1]) +
                     fy * ((1 - fx) * grid[row + 1][col] + fx * grid[row + 1][col + 1]);
    // A magnitude over 200 m is treated as no value and gives 0.
    return std::fabs(v) > 200.0 ? 0.0 : v;
}
