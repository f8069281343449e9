#pragma once

#include <string_view>

namespace Engine {

// The device's language, as the platform reports it.
enum class SystemLanguage {
    Unknown,
    Arabic,
    Chinese,
    ChineseSimplified,
    ChineseTraditional,
    Czech,
    Danish,
    Dutch,
    English,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hungarian,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
};

// The language's English name ("English", "ChineseSimplified"); "Unknown" for Unknown.
std::string_view SystemLanguageName(SystemLanguage language);

// The language of a POSIX locale name such as "en_US.UTF-8", "pt_BR" or "zh_TW"; Unknown for
// "C", "POSIX", an empty text or a language not in the list.
SystemLanguage ParseSystemLanguage(std::string_view localeName);

} // namespace Engine
