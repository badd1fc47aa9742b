// The shortest round-trip text of a double, from the JavaScript engine
// (charconv_double.hpp declares it for the WebAssembly build's to_chars).
#include <emscripten.h>

// clang-format off
EM_JS(int, quadratic_shortest_double, (double value, char* out), {
  let text;
  if (value !== value) {
    text = "nan";
  } else if (value === Infinity || value === -Infinity) {
    text = value < 0 ? "-inf" : "inf";
  } else if (value === 0) {
    text = 1 / value < 0 ? "-0e+00" : "0e+00";
  } else {
    const parts = value.toExponential().split("e");
    const exponent = parts[1].slice(1);
    text = parts[0] + "e" + parts[1][0] + (exponent.length < 2 ? "0" : "") + exponent;
  }
  for (let i = 0; i < text.length; i++) HEAPU8[out + i] = text.charCodeAt(i);
  return text.length;
});
// clang-format on
