#pragma once

// Messaging between ZAV applications through interface files.

#include <cstdint>
#include <string>

namespace IO {

// ---- Logging ("Console_use.log") -------------------------------------------------------------
bool ConsoleLogging();
void ResetConsoleLog(bool keepOld);

// ---- Sending ---------------------------------------------------------------------------------
void SendIOMessage(std::string& source, const std::string& target,
                   const std::string& text);  // source: in and out
void SendIOReply(const std::string& text);

// ---- Receiving -------------------------------------------------------------------------------
std::string ReceiveIOMessage(const std::string& appName, int32_t receiveType);
// The sender of the last message taken by ReceiveIOMessage.
std::string LastSender();

// ---- Control commands ------------------------------------------------------------------------
void SendControlCommand(const std::string& appName, std::string& sourceComputer, int32_t command,
                        const std::string& parameter);  // sourceComputer: in and out

}  // namespace IO
