#pragma once
// The profile functions on 8-bit INI files, with the semantics the program relies on:
// - section and key names match without regard to letter case and without surrounding blanks;
// - a value is read without surrounding blanks, and one pair of surrounding double quotes
//   (or single quotes) is removed;
// - a missing file, section or key gives the default;
// - writing creates the file, the section and the key, and replaces an existing value;
//   writing no value deletes the key, writing no key deletes the whole section;
// - every call opens the file anew (nothing is cached); a write replaces the file atomically
//   (a temporary file in the same folder renamed over it), keeping every other line as it was.
// Files are read with CR LF, CR or LF line ends and written with CR LF.
#include <optional>
#include <string>
#include <vector>

namespace platform {

// The value of key in section, or def. max_chars > 0 cuts the result to max_chars - 1
// characters (the size of the caller's buffer).
std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& def, const std::string& file,
                                    size_t max_chars = 0);
// All key names of a section, in file order (empty when the section is missing).
std::vector<std::string> GetPrivateProfileKeys(const std::string& section, const std::string& file);
// All section names of the file, in file order.
std::vector<std::string> GetPrivateProfileSections(const std::string& file);
// The decimal integer at the start of the value: leading blanks skipped, a leading "-" allowed,
// digits up to the first other character; a value that does not start with a digit gives 0;
// a missing or empty value gives def.
int GetPrivateProfileInt(const std::string& section, const std::string& key, int def,
                         const std::string& file);
// Whether WritePrivateProfileString takes these names: a section name that is not empty, and a
// key name (when given) that is not empty and would not read back as a section, a comment or
// another key.
bool ProfileNamesAllowed(const std::string& section, const std::optional<std::string>& key);
// key = nullopt deletes the section; value = nullopt deletes the key. A value is written up to
// its first carriage return or line feed, so that no value can add lines to the file.
// Returns false when the names are not allowed or the file could not be read or written.
bool WritePrivateProfileString(const std::string& section, const std::optional<std::string>& key,
                               const std::optional<std::string>& value, const std::string& file);

} // namespace platform
