// The shell's open action on Windows, with wide texts.
#include "platform/shell_open.h"

#include <string>

#include "platform/utf16.h"

namespace {

// Holds the UTF-16 form of a text that may be null.
struct WideArgument {
  explicit WideArgument(const char* utf8) : given(utf8 != nullptr) {
    if (utf8) text = Utf16(utf8);
  }
  const wchar_t* get() const { return given ? text.c_str() : nullptr; }
  bool given;
  std::wstring text;
};

}  // namespace

HINSTANCE ShellExecuteUtf8(HWND owner, const char* operation, const char* file,
                           const char* parameters, const char* directory, int show) {
  const WideArgument wide_operation(operation), wide_file(file), wide_parameters(parameters),
      wide_directory(directory);
  return ShellExecuteW(owner, wide_operation.get(), wide_file.get(), wide_parameters.get(),
                       wide_directory.get(), show);
}
