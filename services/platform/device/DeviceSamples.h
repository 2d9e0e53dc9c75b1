#pragma once
// Sample scene components of the device services: two that do nothing, and
// one that shows how a permission is asked for before the gallery opens
// (its Java failures reach the caller). Main thread only.
#include <string_view>

#include "platform/scene/Behaviour.h"

namespace Ostra {

class TestCompression : public Hostrun::Behaviour {};
class TestIAP : public Hostrun::Behaviour {};

class AndroidPermissionsUsageExample : public Hostrun::Behaviour {
public:
    static constexpr std::string_view kPermission = "android.permission.READ_EXTERNAL_STORAGE";

    // The grant button: asks for the permission with callbacks that do nothing.
    void OnGrantButtonPress();
    // True off Android; there the plugin's answer.
    bool CheckPermissions() const;
    // The gallery button: "Browsing Gallery..." when the check passes, else a warning.
    void OnBrowseGalleryButtonPress();
};

}  // namespace Ostra
