// Starting the system's companions: the common settings applet, which lets the user set the
// interface language, fonts and shared translation options for all programs.
#pragma once

#include <string>

// The settings applet's program, prefdeck, beside this program's own ("" when this program's
// path is unknown).
std::string SharedOptionsAppletPath();
// Starts the settings applet without waiting, with an argument list (never through a shell); an
// applet that cannot be started gives no message.
void OpenSharedOptionsApplet();
