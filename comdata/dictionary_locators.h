// Dictionary locators as the engine writes and reports them, and the file paths they name.
#pragma once

#include <string>
#include <string_view>

// The path a "file:///" locator (the prefix in lower case, exactly) names. Standard file URLs
// name absolute paths: "file:///tmp/x" is /tmp/x; further slashes after the third count as one
// (older default sets wrote "file:///" before an absolute path). A drive path keeps its own form
// ("file:///C:/x" is C:/x). "file:///" alone names nothing (empty); any other text is returned
// unchanged.
std::u16string PathOfFileLocator(std::u16string_view name);
std::string PathOfFileLocator(std::string_view name);
// The locator of a dictionary file or folder: "file://" before an absolute path, "file:///"
// before any other name.
std::string FileLocatorOf(std::string_view path);
std::u16string FileLocatorOf(std::u16string_view path);
