/*
 * Keeps the followed columns as a keyed archive on the device. ProgramFavoriteFile reads or writes
 * the whole list at once, and each node codes itself by walking two parallel tables, one of keys
 * and one of members. Both directions register the node class before touching the archive, so
 * callers need not do it.
 */
#include "app/video/programmes/ProgramFavoListNode.h"

#include "app/util/Util.h"

namespace {

// Must keep the same order and length as kFields, since entry i of one is stored under entry i of
// the other. Renaming a key leaves that field empty when older files are read.
constexpr const char* kKeys[] = {"programName", "channelName", "imageURL", "time", "scheduleID", "startDate"};

using Field = ProgramFavoListNode::Text ProgramFavoListNode::*;
constexpr Field kFields[] = {&ProgramFavoListNode::programName, &ProgramFavoListNode::channelName,
                             &ProgramFavoListNode::imageURL,    &ProgramFavoListNode::time,
                             &ProgramFavoListNode::scheduleID,  &ProgramFavoListNode::startDate};

}  // namespace

std::shared_ptr<ProgramFavoListNode> ProgramFavoListNode::nodeWithProgramName(Text programName, Text channelName,
                                                                              Text imageURL, Text time,
                                                                              Text scheduleID, Text startDate) {
    auto node = std::make_shared<ProgramFavoListNode>();
    node->programName = std::move(programName);
    node->channelName = std::move(channelName);
    node->imageURL = std::move(imageURL);
    node->time = std::move(time);
    node->scheduleID = std::move(scheduleID);
    node->startDate = std::move(startDate);
    return node;
}

void ProgramFavoListNode::encodeWithCoder(fnd::KeyedArchiver& coder) const {
    for (std::size_t i = 0; i < std::size(kKeys); ++i) {
        const Text& text = this->*kFields[i];
        // An absent text is written as an empty value under its key, which keeps it distinct from
        // a text of no characters.
        coder.encodeObject(text ? base::Value(*text) : base::Value(), kKeys[i]);
    }
}

std::shared_ptr<base::Object> ProgramFavoListNode::initWithCoder(const fnd::KeyedUnarchiver& coder) {
    auto node = std::make_shared<ProgramFavoListNode>();
    for (std::size_t i = 0; i < std::size(kKeys); ++i) {
        const base::Value value = coder.decodeObjectForKey(kKeys[i]);
        // A missing key or a value that is not a string leaves the field unset instead of failing
        // the node.
        if (const std::string* text = value.asString()) (*node).*kFields[i] = *text;
    }
    return node;
}

std::shared_ptr<ProgramFavoListNode> ProgramFavoListNode::copyWithZone() const {
    return nodeWithProgramName(programName, channelName, imageURL, time, scheduleID, startDate);
}

void ProgramFavoListNode::registerForArchiving() {
    // The static's initialiser runs on the first call only, so read and write can both call this
    // every time.
    static const bool registered = [] {
        fnd::ArchivableClasses::registerClass("ProgramFavoListNode", &ProgramFavoListNode::initWithCoder);
        return true;
    }();
    (void)registered;
}

std::string ProgramFavoriteFile::path() { return Util::documentFilePath(kFileName).value_or(std::string()); }

ProgramFavoriteFile::Nodes ProgramFavoriteFile::read() { return read(path()); }

ProgramFavoriteFile::Nodes ProgramFavoriteFile::read(const std::string& at) {
    ProgramFavoListNode::registerForArchiving();
    Nodes nodes;
    auto stored = fnd::KeyedUnarchiver::unarchiveObjectWithFile(at);
    // An archive whose root is not an array counts as no list at all.
    const base::Array* list = stored ? stored->asArray() : nullptr;
    if (!list) return nodes;
    for (const auto& item : *list) {
        // Items of another class are dropped, so the result can be shorter than the stored array;
        // the order of the rest is kept.
        if (auto node = item.asObject<ProgramFavoListNode>()) nodes.push_back(std::move(node));
    }
    return nodes;
}

bool ProgramFavoriteFile::write(const Nodes& nodes) { return write(nodes, path()); }

bool ProgramFavoriteFile::write(const Nodes& nodes, const std::string& at) {
    ProgramFavoListNode::registerForArchiving();
    base::Array list;
    // The array takes the nodes as base objects in the order given, so the caller has to put the
    // newest last. What is written replaces the stored list, so pass every node, not just the new
    // one.
    for (const auto& node : nodes) list.emplace_back(std::static_pointer_cast<base::Object>(node));
    return fnd::KeyedArchiver::archiveRootObject(base::Value(std::move(list)), at);
}
