// The conversion to UTF-8 with iconv.
#include "platform/text_encoding.h"

#include <errno.h>
#include <iconv.h>

bool ConvertToUtf8(const std::string& encoding, const std::string& bytes, std::string* utf8,
                   bool* known) {
  utf8->clear();
  iconv_t converter = iconv_open("UTF-8", encoding.c_str());
  *known = converter != reinterpret_cast<iconv_t>(-1);
  if (!*known) return false;
  std::string out(bytes.size() * 2 + 16, '\0');
  char* in = const_cast<char*>(bytes.data());
  size_t in_left = bytes.size();
  size_t written = 0;
  bool converted = true;
  while (in_left > 0) {
    char* to = &out[written];
    size_t out_left = out.size() - written;
    const size_t result = iconv(converter, &in, &in_left, &to, &out_left);
    written = out.size() - out_left;
    if (result != static_cast<size_t>(-1)) continue;
    if (errno == E2BIG) {
      out.resize(out.size() * 2);
    } else {
      // EILSEQ, or EINVAL for a sequence cut off by the end of the file.
      converted = false;
      break;
    }
  }
  if (converted) {
    // A stateful encoding may still have to write its way back to the start.
    char* to = &out[written];
    size_t out_left = out.size() - written;
    iconv(converter, nullptr, nullptr, &to, &out_left);
    written = out.size() - out_left;
  }
  iconv_close(converter);
  out.resize(written);
  *utf8 = std::move(out);
  return converted;
}
