// Shows the app's reminders when they are due and exits once none is left.
//   pixelart-reminders --data-dir DIR [--poll-seconds N]

#include <charconv>
#include <iostream>
#include <string>
#include <string_view>

#include "platform/desktop/reminder_schedule.hpp"

int main(int argc, char** argv) {
    std::string folder;
    platform::CompanionOptions options;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        // An option that comes last without a value fails this test and ends in the usage message.
        if (a == "--data-dir" && i + 1 < argc) {
            folder = argv[++i];
        } else if (a == "--poll-seconds" && i + 1 < argc) {
            const std::string_view v = argv[++i];
            int seconds = 0;
            auto r = std::from_chars(v.data(), v.data() + v.size(), seconds);
            // from_chars stops at the first character that is not part of the number, so the end
            // pointer has to be compared too: "10s" parses as 10 but is refused. Empty text and
            // numbers too large for int set r.ec.
            if (r.ec != std::errc{} || r.ptr != v.data() + v.size() || seconds < 1 || seconds > 3600) {
                std::cerr << "pixelart-reminders: --poll-seconds needs a whole number from 1 to 3600\n";
                return 2;
            }
            options.poll = std::chrono::seconds(seconds);
        } else {
            std::cerr << "usage: pixelart-reminders --data-dir DIR [--poll-seconds N]\n";
            return 2;
        }
    }
    // Catches both a missing --data-dir and one given as empty text.
    if (folder.empty()) {
        std::cerr << "pixelart-reminders: --data-dir needs a folder\n";
        return 2;
    }
    return platform::RunCompanion(folder, options);
}
