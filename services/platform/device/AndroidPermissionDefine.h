/*
 * Compile-time string constants for permission requests and checks; being views of literals, they
 * stay valid for the whole run, and code that needs a std::string must convert them explicitly.
 */
#pragma once
// The Android permission names handed to the permissions plugin.
#include <string_view>

namespace Ostra::AndroidPermissionDefine {

// The network-state permission, whatever its name says.
inline constexpr std::string_view STORAGE_PERMISSION = "android.permission.ACCESS_NETWORK_STATE";
inline constexpr std::string_view INTERNET = "android.permission.INTERNET";
inline constexpr std::string_view ACCESS_WIFI_STATE = "android.permission.ACCESS_WIFI_STATE";
inline constexpr std::string_view READ_PHONE_STATE = "android.permission.READ_PHONE_STATE";
// AndroidPermissionsUsageExample::kPermission spells out this same text for itself, so a change
// here does not reach it.
inline constexpr std::string_view READ_EXTERNAL_STORAGE = "android.permission.READ_EXTERNAL_STORAGE";
inline constexpr std::string_view WRITE_EXTERNAL_STORAGE = "android.permission.WRITE_EXTERNAL_STORAGE";
inline constexpr std::string_view ACCESS_COARSE_LOCATION = "android.permission.ACCESS_COARSE_LOCATION";
inline constexpr std::string_view WAKE_LOCK = "android.permission.WAKE_LOCK";
inline constexpr std::string_view REQUEST_INSTALL_PACKAGES = "android.permission.REQUEST_INSTALL_PACKAGES";

}  // namespace Ostra::AndroidPermissionDefine
