#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/Object.h"
#include "platform/foundation/KeyedArchiver.h"

// One followed column as kept on the device. A column counts as followed by
// its scheduleID (the column id) alone. The six keys are a stored format.
class ProgramFavoListNode : public base::Object, public fnd::Coding {
public:
    using Text = std::optional<std::string>;

    static std::shared_ptr<ProgramFavoListNode> nodeWithProgramName(Text programName, Text channelName,
                                                                     Text imageURL, Text time, Text scheduleID,
                                                                     Text startDate);
    std::string className() const override { return "ProgramFavoListNode"; }
    void encodeWithCoder(fnd::KeyedArchiver& coder) const override;
    static std::shared_ptr<base::Object> initWithCoder(const fnd::KeyedUnarchiver& coder);
    // A new node with the same six values (`copy` makes it the same way).
    std::shared_ptr<ProgramFavoListNode> copyWithZone() const;
    std::shared_ptr<ProgramFavoListNode> copy() const { return copyWithZone(); }
    // Makes the class known to the unarchiver (once).
    static void registerForArchiving();

    Text programName, channelName, imageURL, time, scheduleID, startDate;
};

// The followed-column file "programFavoriteList" in the documents folder: a
// keyed archive of the nodes, newest last. Main thread.
class ProgramFavoriteFile {
public:
    static constexpr std::string_view kFileName = "programFavoriteList";
    using Nodes = std::vector<std::shared_ptr<ProgramFavoListNode>>;

    static std::string path();
    // The nodes of the file (at `at`, else its own path); empty when it is
    // missing or cannot be read.
    static Nodes read();
    static Nodes read(const std::string& at);
    // Writes the whole list atomically; false when the write failed.
    static bool write(const Nodes& nodes);
    static bool write(const Nodes& nodes, const std::string& at);
};
