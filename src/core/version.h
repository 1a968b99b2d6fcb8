#pragma once

// The version the program names in its banner, --version and the protocols.
inline constexpr const char* ZELK_VERSION = "0.19";
