/*
 * Data-only components that offer sample fields to draw, from plain strings and numbers to lists,
 * fixed arrays and flags.
 */
#pragma once

// Components that exist only to show the inspector attributes in the editor; they do nothing.

#include "engine/core/component.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Veltra::Examples {

class ButtonFoldoutExample : public Engine::Component {};
class VerticalPaneExample : public Engine::Component {};
class DirectoryFieldExample : public Engine::Component {};
class LabelPopupExample : public Engine::Component {};

class FeetAndInchesExample : public Engine::Component {
public:
    float testA = 0;
    // A list that starts empty, beside the single value above, so both forms of the field can be
    // drawn.
    std::vector<float> testB;
};

class FolderFieldExample : public Engine::Component {
public:
    std::string folderPath;
    std::vector<std::string> folderPathArray;
};

class DividerExample : public Engine::Component {
public:
    std::string variableWithHeader;
    std::string variable;
    // A fixed length of two, so there are elements to draw from the start, unlike in an empty
    // vector.
    std::array<std::string, 2> variableArray;
};

class EnumFlagsExample : public Engine::Component {
public:
    // Single rights are powers of two and combine by addition: ReadWrite is 1 + 2 = 3 and All is 1
    // + 2 + 4 + 8 + 16 = 31. Joining two with | gives an int, which needs a cast to become a
    // PermissionTypes again. A new right has to take 32, and All must grow with it.
    enum PermissionTypes : int { None = 0, Read = 1, Write = 2, ReadWrite = 3, Modify = 4, Delete = 8, Create = 16, All = 31 };

    PermissionTypes permission = None;
    std::array<PermissionTypes, 2> permissions{None, None};
    // The empty braces set all twelve to 0, which is None.
    std::array<PermissionTypes, 12> morePermissions{};
};

class HelpBoxDrawerExample : public Engine::Component {
public:
    std::string noneStyle;
    std::string infoStyle;
    std::string warningStyle;
    std::string errorStyle;
};

class RomanNumeralExample : public Engine::Component {
public:
    int valueToTest = 0;
};

class SceneAssetExample : public Engine::Component {
public:
    std::string sceneAsset;
    std::vector<std::string> sceneAssets;
};

class SceneAssetLoaderExample : public Engine::Component {
public:
    std::string sceneAsset;
    std::vector<std::string> sceneAssets;
    std::string sceneAssetWithMissing;
    std::vector<std::string> sceneAssetsWithMissing;
    std::vector<std::string> sceneAssetList;
};

class SizeSuffixExample : public Engine::Component {
public:
    // Sixty-four bits, for sizes beyond the 2,147,483,647 a 32-bit int can hold.
    std::int64_t valueToTest = 0;
    int decimals = 0;
};

} // namespace Veltra::Examples
