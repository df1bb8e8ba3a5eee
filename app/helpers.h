#pragma once
// Text, number and path helpers used all over the program.
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/number.h"

namespace app {

// List texts
std::string get_token(std::string& s, std::string_view sep);
int32_t token_count(const std::string& s, std::string_view sep);
std::string get_token_n(const std::string& s, std::string_view sep, int32_t n);
std::string dollar_list_reverse(const std::string& s);
bool str_equal_alnum(std::string_view a, std::string_view b);
// v preceded by the first character of fill so that the text is width characters long.
std::string pad_left(std::string_view v, int width, std::string_view fill);
// A number is written with a point and without blanks (a float from its 7-digit form).
template <typename N>
    requires std::is_arithmetic_v<N>
std::string pad_left(N v, int width, std::string_view fill) {
    if constexpr (std::is_same_v<N, float>)
        return pad_left(std::string_view(platform::CStrPoint(v)), width, fill);
    else
        return pad_left(std::string_view(platform::CStrPoint(static_cast<double>(v))), width, fill);
}
std::string comma_to_point(std::string s);
// A yes/no value as the settings file keeps it: "-1" or "0".
inline std::string bool_text(bool b) { return b ? "-1" : "0"; }

// Number texts
std::string format_dec(float v, int limit);
std::string format_sig3(float v, bool sample);
std::string scale_text(int32_t n);
int32_t scale_parse(const std::string& s);
std::string duration_text(int32_t sec, bool with_sec);

// Paths ("/" is the separator; an absolute path starts with "/")
std::string file_ext(std::string_view name);
std::string file_base(std::string_view name);
std::string file_name(std::string_view path);
std::string file_dir(std::string_view path);
std::string path_join(std::string_view dir, std::string_view name);

// Files
bool datei_existiert(const std::string& name);
int32_t f_listdir(const std::string& dir, std::string& ext, int flags, bool cont);
// The backup a save that replaces name keeps of the old file: for the program's own files
// (.wp, .t, letter case ignored) the name with "b" appended (.wpb, .tb), for every other file
// "" (none). The file is left as it is: the writer puts the old file there once the new one
// is complete (platform::AtomicWriter).
std::string file_backup(const std::string& name);
int datei_zeit(const std::string& file, int32_t t);

} // namespace app
