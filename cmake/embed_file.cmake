# Writes a C++ source that holds the bytes of INPUT as the string view NAME
# in namespace torvelan::detail. Run with cmake -DINPUT=... -DOUTPUT=... -DNAME=... -P.
file(READ "${INPUT}" bytes HEX)
string(LENGTH "${bytes}" hex_length)
math(EXPR size "${hex_length} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1'," chars "${bytes}")
file(WRITE "${OUTPUT}.tmp"
"// Generated from ${INPUT}; do not edit.
#include <string_view>

namespace torvelan::detail {
namespace {
const char bytes[${size} + 1] = {
${chars}'\\0'};
}  // namespace
extern const std::string_view ${NAME}(bytes, ${size});
}  // namespace torvelan::detail
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
