#pragma once
// The social manager's part of the start: makes the SDK start-up start it
// (SDKStartServices), when the device is online at the permission answer.
// An application calls Start once before the SDK start-up runs; calling it
// again changes nothing.
namespace Ostra {

class SocialLibrary {
  public:
    SocialLibrary() = delete;
    static void Start();
};

}  // namespace Ostra
