// The application's title: the main window's caption and that of every box it shows.
#pragma once

inline constexpr const char* kAppTitle = "tamblo";
