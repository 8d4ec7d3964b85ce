#pragma once
// The studio's name, version and files, in one place.

namespace appinfo {

inline constexpr char kTitle[] = "ZAR316-EV";
inline constexpr char kVersion[] = "1.701";
inline constexpr char kConfigIni[] = "config.ini";
// The maker's site named in the About window. The address is ours to choose;
// this reserved name stands until the product has a site of its own.
inline constexpr char kWebSite[] = "https://qtr316.example.com";

}  // namespace appinfo
