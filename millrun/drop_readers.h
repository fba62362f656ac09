// What a drop carries, read from its bytes: a URI list (RFC 2483), a browser's link
// (text/x-moz-url) and plain text that is exactly one web or file address.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct DroppedItem {
  // A local path (a file: URI whose host is empty or "localhost"), else an address to download.
  bool isPath = false;
  std::string value;
};

// The URIs of a text/uri-list: lines ended by CR LF (a bare LF too), comment lines ('#') and
// empty lines skipped, surrounding blanks trimmed, nothing after a NUL byte. A local file: URI becomes its
// percent-decoded path; a file: URI of another host, one whose path decodes to a NUL, and a line that is no URI are
// left out.
std::vector<DroppedItem> ReadUriList(std::string_view bytes);

// The address of a text/x-moz-url: UTF-16 in the byte order of this machine, the address on the
// first line and the link's title on the second. Empty when the first line is not an http, https
// or file address.
std::string ReadMozUrl(std::string_view bytes);

// The text, trimmed of surrounding white space, when it is exactly one absolute http, https or
// file address (no blank or control character inside, something after "//"); else empty.
std::string SingleUrlOf(std::string_view text);
