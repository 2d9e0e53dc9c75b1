#pragma once
// The behaviour types of toasts, message boxes, tips, transitions, popup
// menus and widgets, for templates to create by name.
namespace Ostra {

void RegisterPanelKitTypes();

}  // namespace Ostra
