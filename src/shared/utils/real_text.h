#pragma once

#include <QString>

namespace kelza {

// The shortest decimal text that reads back as the same real, with a point and at least
// one digit after it: 1.5 gives "1.5", 3.0 gives "3.0", -0.25 gives "-0.25". Magnitudes
// from 1e21 up and below 1e-6 take the exponent form ("1e+21"). NaN and the infinities
// give "NaN", "Infinity" and "-Infinity".
QString shortestRealText(double number);

} // namespace kelza
