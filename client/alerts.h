// The alerts the client library asks for. Showing them is the application framework's job: it
// installs the hook; until then an alert is not shown.
#pragma once

#include <functional>
#include <string>

// Thrown by code that has already told the user; callers catch it without another message.
class SilentErrorException {};

using AlertHook = std::function<void(int alert, const std::string& first, const std::string& second)>;

// Installs the hook (an empty one removes it). Called once at program start.
void SetAlertHook(AlertHook hook);
// Asks the hook to show alert `alert` with its two texts (UTF-8).
void ShowAlert(int alert, const std::string& first, const std::string& second);
