// The automation object of apartment_probe_server: its class and its members.
#pragma once

#include "platform/com/guid.h"

inline constexpr CLSID kProbeClass = zr::MakeGuid("{6B0E3C52-8A17-4F2D-9E44-7C1D2A5B9F03}");

constexpr int kProbeState = 1;
constexpr int kProbeOpenAlert = 2;
constexpr int kProbeCloseAlert = 3;
constexpr int kProbeQuit = 4;
constexpr int kProbeBusyFor = 5;

constexpr long kProbeOnUiThread = 1;
constexpr long kProbeWindowShown = 2;
constexpr long kProbeAlertOpen = 4;
