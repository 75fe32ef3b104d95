// UTF-8 decoding.
#include "platform/utf8.h"

// Takes the length, payload bits and smallest allowed value from the lead byte, then folds in six
// bits per continuation byte and checks the result's range. `i` must be below bytes.size(), and
// *code is written only on success.
size_t DecodeUtf8(std::string_view bytes, size_t i, char32_t* code) {
  const unsigned char lead = static_cast<unsigned char>(bytes[i]);
  size_t length;
  char32_t value, minimum;
  if (lead < 0x80) {
    *code = lead;
    return 1;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07, minimum = 0x10000;
  } else {
    return 0;
  }
  if (i + length > bytes.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    const unsigned char c = static_cast<unsigned char>(bytes[i + k]);
    if ((c & 0xC0) != 0x80) return 0;
    // E2 82 AC builds 0x2, 0x82, then 0x20AC.
    value = (value << 6) | (c & 0x3F);
  }
  // Overlong forms, surrogates and values past Unicode are not UTF-8.
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return 0;
  }
  *code = value;
  return length;
}
