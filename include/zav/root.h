#pragma once

// The root databank: the one fixed place of the ZAV system. Every application finds the
// shared files through the databank C:\FileLoc, which names them under these keys. Pass
// kRootDatabank as the databank name to the Data calls.

#include "zav/version.h"

#include <string>

namespace ZAV {

// The root databank's name (and path).
inline constexpr char kRootDatabank[] = "C:\\FileLoc";

// The temporary folder: swap files and swap copies lie there. Written by the first program
// that starts without it (from ZAV, TEMP, TMP or its own folder).
inline constexpr char kTemporaryPathKey[] = "Temporary path";
// The path of the STATUS databank (the registry). Written with the default
// (temporary folder + "\STATUS") by the first program that needs it.
inline constexpr char kStatusKey[] = "STATUS";
// The path of the settings databank; Wrenview writes "Priority" there.
inline constexpr char kSettingsKey[] = "ZAVC Settings";
// The path of the message input file, where every sent message goes.
inline constexpr char kMessageInputKey[] = "ZAVC PO Input";

// The key under which an application's interface file (its incoming messages) or outbox file
// is recorded: the name as given, a blank and "interface" or "outbox". Wrenview's spy lists
// every key of the root databank that contains "interface".
inline std::string InterfaceKey(const std::string& appName) { return appName + " interface"; }
inline std::string OutboxKey(const std::string& appName) { return appName + " outbox"; }

}  // namespace ZAV
