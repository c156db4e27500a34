/*
 * Sharing here ends at once: both strings go into a single log line.
 */
#include "platform/services/ShareSheet.h"

#include "platform/core/Log.h"

namespace plimble {

void LoggingShareSheet::Share(const std::string& subject, const std::string& text) {
    LogLine("[system] share " + subject + " | " + text);
}

}  // namespace plimble
