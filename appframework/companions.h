// Starting the system's companions: the common settings applet, which lets the user set the
// interface language, fonts and shared translation options for all programs, and the
// tip-of-the-day component.
#pragma once

#include <string>

// The settings applet's program, prefdeck, beside this program's own ("" when this program's
// path is unknown).
std::string SharedOptionsAppletPath();
// Starts the settings applet (`applet`, by default the one beside this program) without waiting,
// with an argument list (never through a shell), and reaps it whenever it ends, so that a
// long-lived program leaves no zombie behind each start; false when it cannot be started, which
// the caller reports or not.
bool OpenSharedOptionsApplet(const std::string& applet = SharedOptionsAppletPath());

// The tip-of-the-day component's ProgID.
inline constexpr char16_t kMorninghintProgID[] = u"ZRMorninghint.Application";

// Makes the tip-of-the-day component (by its ProgID, in any context), hands it the program's name
// and has it show its tips. Throws AppletCreationError_CannotBeFound (no name) when the ProgID is
// not registered, AppletCreationError_CannotBeStarted (no name) when no object can be made or it
// lacks IMorninghint, and a failing HRESULT of either call as an HRESULT (which the error table
// of the message loop reports).
void StartMorninghint(const std::u16string& programName);
