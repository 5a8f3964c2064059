#pragma once

#include <string>

// FloatFromText()
//
// Reads a float statistic's value the same way whatever the player's locale: the whole text must
// be an optional sign, decimal digits with an optional fraction after a '.' (at least one digit
// in all), and an optional exponent ('e' or 'E', an optional sign, at least one digit). The value
// is rounded to the nearest float. False, with *value untouched, for any other text and for a
// value that is not a finite float (NaN, an infinity, or beyond float's range).
//
//   "12" "-2.5" ".5" "5." "1e3" "+1E-3" -> true      "" " 1" "1,5" "0x10" "nan" "inf" "1e39" ->
//   false
bool FloatFromText(const char* text, float* value);

// TextOfFloat()
//
// The shortest text, in C's %g notation with 1 to 9 significant digits, that FloatFromText and
// strtof read back as exactly value: 1523.5, 0.1, 1e+10, -0. NaN and infinities, which courier
// never writes but a platform may hold, give "nan", "inf" and "-inf".
std::string TextOfFloat(float value);

// TextOfDouble()
//
// The same for a double: the shortest text that strtod reads back as exactly value, in C's %g
// notation with 1 to 17 significant digits, or a whole number's plain digits when they are no
// longer: 0.1, 30, 1e+300, 0.30000000000000004, -0 ("nan", "inf" and "-inf" for the others).
std::string TextOfDouble(double value);
