// The maker's notice: the second line of every banner, in the menu and in every calculation
// program.
#pragma once

namespace roof {

inline constexpr const char* kMakerNotice = "(C) 2026 屋根面積計算グループ";

}  // namespace roof
