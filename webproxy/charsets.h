// Character-set names of proxied pages and the places a page names its character set: the
// charset parameter of a Content-Type value and a META tag in the page.
#pragma once

#include <string>

#include "platform/kernel/types.h"

// The code page of a charset name (compared lower-cased); false and 0 when unknown.
bool CodePageFromCharsetName(const std::string& name, UINT& codePage);
// The first name, in byte order, of a code page; false and "" when it has none.
bool CharsetNameFromCodePage(UINT codePage, std::string& name);

// Finds "charset=" in a Content-Type or CONTENT value (without regard to case) and looks the
// name up; the name ends at a blank, ';', quote or tab. Without "charset=" false and the code page
// unchanged; with an unknown name false and 0.
bool ParseCharsetParameter(const std::string& value, UINT& codePage);
// The CONTENT value of a META tag whose HTTP-EQUIV is Content-Type; "" otherwise.
std::string MetaContentTypeValue(const std::string& tag);
bool CharsetFromMetaTag(const std::string& tag, UINT& codePage);
// Searches page bytes for a META tag that names a known charset. safeLength becomes the position
// of a tag left unfinished at the end of the bytes (the caller decodes only what is before it),
// or the whole length when no tag is unfinished; it is left alone when a tag is found.
bool FindMetaCharsetTag(const std::string& bytes, size_t& safeLength, UINT& codePage);
