/*
 * Turns a POSIX-style locale name into a SystemLanguage, and a SystemLanguage into its English
 * name. Parsing cuts off the leading language part, lowers its case and looks it up in a table of
 * two-letter codes; Chinese branches off before the table because its script depends on the rest
 * of the name. The two directions are not inverses, since parsing expects locale codes rather than
 * the names returned here. Input that matches nothing ends as Unknown, not as an error.
 */
#include "engine/localization/system_language.h"

#include <cctype>
#include <string>

namespace Engine {

namespace {

struct LanguageCode {
    std::string_view code; // ISO 639-1
    SystemLanguage language;
};

// Codes must be lower case, because the parser lowers its input and then compares exactly. Several
// codes may share a language: iw and in are older codes for Hebrew and Indonesian. zh has no
// entry, as it is resolved before this table is searched.
constexpr LanguageCode kCodes[] = {
    {"ar", SystemLanguage::Arabic},     {"cs", SystemLanguage::Czech},      {"da", SystemLanguage::Danish},
    {"de", SystemLanguage::German},     {"el", SystemLanguage::Greek},      {"en", SystemLanguage::English},
    {"es", SystemLanguage::Spanish},    {"fi", SystemLanguage::Finnish},    {"fr", SystemLanguage::French},
    {"he", SystemLanguage::Hebrew},     {"iw", SystemLanguage::Hebrew},     {"hu", SystemLanguage::Hungarian},
    {"id", SystemLanguage::Indonesian}, {"in", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},   {"ko", SystemLanguage::Korean},     {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},  {"no", SystemLanguage::Norwegian},  {"nl", SystemLanguage::Dutch},
    {"pl", SystemLanguage::Polish},     {"pt", SystemLanguage::Portuguese}, {"ro", SystemLanguage::Romanian},
    {"ru", SystemLanguage::Russian},    {"sv", SystemLanguage::Swedish},    {"th", SystemLanguage::Thai},
    {"tr", SystemLanguage::Turkish},    {"uk", SystemLanguage::Ukrainian},  {"vi", SystemLanguage::Vietnamese},
};

// The unsigned char cast matters: std::tolower is undefined for negative values, which bytes above
// 127 become where char is signed.
std::string Lower(std::string_view text) {
    std::string result(text);
    for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return result;
}

} // namespace

// The views refer to string literals, so they stay valid for the whole run. Without a default
// case, compilers can warn when a new enumerator has no name.
std::string_view SystemLanguageName(SystemLanguage language) {
    switch (language) {
    case SystemLanguage::Arabic: return "Arabic";
    case SystemLanguage::Chinese: return "Chinese";
    case SystemLanguage::ChineseSimplified: return "ChineseSimplified";
    case SystemLanguage::ChineseTraditional: return "ChineseTraditional";
    case SystemLanguage::Czech: return "Czech";
    case SystemLanguage::Danish: return "Danish";
    case SystemLanguage::Dutch: return "Dutch";
    case SystemLanguage::English: return "English";
    case SystemLanguage::Finnish: return "Finnish";
    case SystemLanguage::French: return "French";
    case SystemLanguage::German: return "German";
    case SystemLanguage::Greek: return "Greek";
    case SystemLanguage::Hebrew: return "Hebrew";
    case SystemLanguage::Hungarian: return "Hungarian";
    case SystemLanguage::Indonesian: return "Indonesian";
    case SystemLanguage::Italian: return "Italian";
    case SystemLanguage::Japanese: return "Japanese";
    case SystemLanguage::Korean: return "Korean";
    case SystemLanguage::Norwegian: return "Norwegian";
    case SystemLanguage::Polish: return "Polish";
    case SystemLanguage::Portuguese: return "Portuguese";
    case SystemLanguage::Romanian: return "Romanian";
    case SystemLanguage::Russian: return "Russian";
    case SystemLanguage::Spanish: return "Spanish";
    case SystemLanguage::Swedish: return "Swedish";
    case SystemLanguage::Thai: return "Thai";
    case SystemLanguage::Turkish: return "Turkish";
    case SystemLanguage::Ukrainian: return "Ukrainian";
    case SystemLanguage::Vietnamese: return "Vietnamese";
    case SystemLanguage::Unknown: break;
    }
    return "Unknown";
}

SystemLanguage ParseSystemLanguage(std::string_view localeName) {
    // language[_territory][.codeset][@modifier]
    const std::size_t end = localeName.find_first_of("_.@-");
    // With no separator end is npos and the whole text is the language; "pt_BR.UTF-8" gives "pt".
    const std::string language = Lower(localeName.substr(0, end));
    if (language == "zh") {
        // A bare "zh" needs the npos check, since substr(npos) would throw std::out_of_range.
        const std::string rest = Lower(end == std::string_view::npos ? std::string_view{} : localeName.substr(end));
        // A territory counts only directly after the language, a script tag anywhere. So
        // "zh_Hans_HK" does not match "_hk" here and goes on to the Simplified test.
        if (rest.starts_with("_tw") || rest.starts_with("_hk") || rest.starts_with("_mo") || rest.find("hant") != std::string::npos)
            return SystemLanguage::ChineseTraditional;
        if (rest.starts_with("_cn") || rest.starts_with("_sg") || rest.find("hans") != std::string::npos)
            return SystemLanguage::ChineseSimplified;
        return SystemLanguage::Chinese;
    }
    for (const auto& entry : kCodes)
        if (entry.code == language) return entry.language;
    return SystemLanguage::Unknown;
}

} // namespace Engine
