#pragma once

#include <QString>

// The common application data folder: $XDG_DATA_HOME when it is an absolute
// path, else $HOME/.local/share, followed by one '/'. Empty when neither can
// be had (no usable environment at all).
QString commonAppDataFolder();
