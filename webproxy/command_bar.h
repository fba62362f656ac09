// The command bar: the script that opens the small command window beside a page, and the page
// shown in that window, with buttons that reload the page in another mode.
#pragma once

#include <string>

// The address as the proxy writes it into pages: every '|' of the host part (up to the first
// '/') becomes '!', which browsers send unchanged; a real host behind a prefix that ends in a
// number (an IPv4 address) gets kNumericHostLabel after it, so that browsers accept the address.
std::string BangAddress(const std::string& address);

// The script put at the start of a page's body (address: host with its prefix, port and path);
// empty for frames ("f|…"). The address is escaped for the script's strings. When the browser
// blocks the pop-up, the script writes the bar into the page's top instead.
std::u16string BuildCommandWindowScript(const std::string& address);

// The command window's page in UTF-8 for the page at address (real host, port and path) shown in
// the mode of prefix ("zrcmd|TranslatePage|"). Labels follow the user-interface language.
std::string BuildCommandPage(bool openInNewWindow, const std::string& address, const std::string& prefix,
                             int uiLanguage);

// The images of the command bar, served under "prxy!<name>.gif": the bytes of the named one
// (compared without case, without ".gif"); false when there is none. The buttons carry their
// labels in the user-interface language; a button of the current mode ("…Disabled") is grey
// with the same label.
bool FindCommandBarImage(const std::string& name, int uiLanguage, std::string& bytes);
