#pragma once
// The gameplay log's message templates by event code (a data asset). A message is a key of
// "Text Localization" ("[LogConquer]") or, when that table lacks it, the text itself.
// Placeholders: "$c", "$a", "$d" a country in its colour, "$r" a region.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace TQ::Gameplay::Controllers {

class LogData : public Engine::Object {
public:
    struct LogDataElement {
        std::string EventKey;
        std::string Message;
    };

    // The message of the first element for the code; nothing when there is none.
    std::optional<std::string> GetMessageByKey(const std::string& code) const;
    void SetLogs(std::vector<LogDataElement> logs) { _logs = std::move(logs); }

    static void Reflect(Engine::TypeBuilder<LogData>& t);

private:
    std::vector<LogDataElement> _logs;
};

}  // namespace TQ::Gameplay::Controllers
