// Text helpers of the front ends: narrow and wide conversions, line breaks, searching, and the
// key/value maps of settings files.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "comdata/line_ends.h"
#include "platform/kernel/types.h"

// Code page 0 means the ANSI code page. Bytes a code page cannot decode become its default
// character.
std::u16string WideFromMultiByte(const std::string& text, UINT codePage = 0);
std::string MultiByteFromWide(const std::u16string& text, UINT codePage = 0);

std::string IntToString(int value);
// The decimal number at the start of the text; 0 when there is none.
int StringToInt(const std::string& text);

// Every CR LF pair and every lone CR becomes LF.
std::string ToLF(const std::string& text);
// A LF without a CR before it gets one; a CR without a LF after it gets one.
std::string ToCRLF(const std::string& text);
std::u16string ToCRLFW(const std::u16string& text);
// Every LF gets a CR before it (also one after a CR); the adjuster hears of each insertion.
std::u16string InsertCRBeforeLF(const std::u16string& text, TextOffsetAdjuster* adjuster);

// The first occurrence (0 for an empty pattern) or std::string::npos.
size_t FindSubstring(const std::string& text, const std::string& pattern);
size_t FindLastSubstring(const std::string& text, const std::string& pattern);
// Every zero byte of [begin, end) becomes '#'.
void ReplaceZeroBytes(char* begin, char* end);
// The last `count` characters, or the whole text when it is shorter.
std::string RightString(const std::string& text, size_t count);
// Text for an HTML page: '&', '<', '>', '"' and '\'' as character references.
std::string EscapeHtml(std::string_view text);

using SettingsMap = std::map<std::string, std::string>;
std::string GetMapString(const SettingsMap& map, const std::string& key, const std::string& fallback);
// "yes" true, "no" false (exactly); anything else or a missing key gives the fallback.
bool GetMapBool(const SettingsMap& map, const std::string& key, bool fallback);
