/*
 * Builds a bundle record and formats it as one line of text for dumps.
 */
#include "framework/data/assettable/ABUnit.h"

namespace Ostra {

ABUnit::ABUnit(std::string name, std::vector<std::string> depends, std::string md5,
               int32_t fileSize, int64_t buildTime)
    : abName(std::move(name)),
      abDepends(std::move(depends)),
      md5(std::move(md5)),
      buildTime(buildTime),
      fileSize(fileSize) {}

std::string ABUnit::ToString() const {
    // Name "ui", md5 "ab12", time 5, size 10 and dependency "base" give "ABName:ui<ab12>-<5>-<10B>
    // #:base".
    std::string text = "ABName:" + abName + "<" + md5 + ">-<" + std::to_string(buildTime) + ">-<" +
                       std::to_string(fileSize) + "B>";
    for (const std::string& depend : abDepends) text += " #:" + depend;
    return text;
}

}  // namespace Ostra
