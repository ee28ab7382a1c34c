/*
 * Exercises archiving of object graphs to bytes or a file and back. An object goes out through
 * encodeWithCoder under string keys and comes back through the decoder registered for its class
 * name, so the suite registers decoders before its tests run. The rest covers refusal: an object
 * that cannot be archived fails the whole archive, and bytes that cannot be decoded give an empty
 * result instead of an exception.
 */
#include <gtest/gtest.h>

#include <random>
#include <stdexcept>

#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/testing/TempAppRoot.h"

namespace {

using fnd::KeyedArchiver;
using fnd::KeyedUnarchiver;

// A model with fields of every kind, as the application's archived models.
class VideoNote : public base::Object, public fnd::Coding {
public:
    std::string title;
    std::int64_t views = 0;
    double rating = 0;
    bool watched = false;
    base::Value tags;
    std::shared_ptr<VideoNote> next;

    std::string className() const override { return "VideoNote"; }
    // The keys must match those in initWithCoder, which looks fields up by key. Renaming one on a
    // single side would lose that field on the way back.
    void encodeWithCoder(KeyedArchiver& coder) const override {
        coder.encodeObject(title, "title");
        coder.encodeInteger(views, "views");
        coder.encodeDouble(rating, "rating");
        coder.encodeBool(watched, "watched");
        coder.encodeObject(tags, "tags");
        // The end of the chain is stored as an explicit null value. A note that is present is
        // encoded through this same method in turn, which is how a whole chain gets archived.
        coder.encodeObject(next ? base::Value(next) : base::Value(), "next");
    }
    // Static, because no note exists yet when the archive is read; the registry holds it as a
    // plain function pointer.
    static std::shared_ptr<base::Object> initWithCoder(const KeyedUnarchiver& coder) {
        auto note = std::make_shared<VideoNote>();
        const base::Value title = coder.decodeObjectForKey("title");
        // The kind is tested before the string is dereferenced, since a damaged archive may hold
        // something else, or nothing, under this key. The title is then empty.
        note->title = title.isString() ? *title.asString() : "";
        note->views = coder.decodeIntegerForKey("views");
        note->rating = coder.decodeDoubleForKey("rating");
        note->watched = coder.decodeBoolForKey("watched");
        note->tags = coder.decodeObjectForKey("tags");
        note->next = coder.decodeObjectForKey("next").asObject<VideoNote>();
        return note;
    }
};

// A class that archives nothing and decodes to nothing.
class Placeholder : public base::Object, public fnd::Coding {
public:
    std::string className() const override { return "Placeholder"; }
    void encodeWithCoder(KeyedArchiver&) const override {}
};

// It can encode itself but has no entry in ArchivableClasses, which is the condition the failure
// test needs.
class Unregistered : public base::Object, public fnd::Coding {
public:
    std::string className() const override { return "Unregistered"; }
    void encodeWithCoder(KeyedArchiver&) const override {}
};

// A class whose decoder raises on what it finds.
class Strict : public base::Object, public fnd::Coding {
public:
    std::string className() const override { return "Strict"; }
    void encodeWithCoder(KeyedArchiver&) const override {}
};

class KeyedArchiverTest : public ::testing::Test {
protected:
    // Runs once, before the first test of the suite. The names given here must equal what
    // className() returns, since the name ties archived data to its decoder.
    static void SetUpTestSuite() {
        fnd::ArchivableClasses::registerClass("VideoNote", &VideoNote::initWithCoder);
        fnd::ArchivableClasses::registerClass("Placeholder", [](const KeyedUnarchiver&) { return nullptr; });
        // The return type is spelled out because a body that just throws would be deduced as
        // returning void, which does not fit a decoder.
        fnd::ArchivableClasses::registerClass("Strict", [](const KeyedUnarchiver&) -> std::shared_ptr<base::Object> {
            throw std::runtime_error("bad fields");
        });
    }
};

TEST_F(KeyedArchiverTest, RegisteredObjectsRoundTripInsideValues) {
    auto second = std::make_shared<VideoNote>();
    second->title = "第二";
    auto first = std::make_shared<VideoNote>();
    first->title = "新闻";
    first->views = -12;
    first->rating = 4.5;
    first->watched = true;
    first->tags = base::Dictionary{{"z", 1}, {"a", base::Array{"x", base::Value()}}};
    // The second note is now reachable twice, through this field and under "k" in the root array's
    // dictionary, and both places have to decode.
    first->next = second;

    base::Value root = base::Array{base::Value(first), "plain", 3, base::Dictionary{{"k", base::Value(second)}}};
    auto data = KeyedArchiver::archivedDataWithRootObject(root);
    ASSERT_TRUE(data);
    auto back = KeyedUnarchiver::unarchiveObjectWithData(*data);
    ASSERT_TRUE(back);

    auto note = (*back)[0].asObject<VideoNote>();
    ASSERT_TRUE(note);
    EXPECT_EQ(note->title, "新闻");
    EXPECT_EQ(note->views, -12);
    EXPECT_EQ(note->rating, 4.5);
    EXPECT_TRUE(note->watched);
    // "z" stays ahead of "a", so insertion order is kept rather than sorted.
    EXPECT_EQ(note->tags.asDictionary()->keys(), (std::vector<std::string>{"z", "a"}));
    EXPECT_TRUE(note->tags["a"][1].isNull());
    ASSERT_TRUE(note->next);
    EXPECT_EQ(note->next->title, "第二");
    EXPECT_EQ(*(*back)[1].asString(), "plain");
    EXPECT_EQ((*back)[3]["k"].asObject<VideoNote>()->title, "第二");
}

TEST_F(KeyedArchiverTest, FilesRoundTripAndAPlaceholderDecodesToNull) {
    fnd::testing::TempAppRoot root;
    std::string path = root.path() + "/SaveFavoVideoNewsModelFile";
    ASSERT_TRUE(KeyedArchiver::archiveRootObject(base::Array{base::Value(std::make_shared<Placeholder>()), 1}, path));
    auto back = KeyedUnarchiver::unarchiveObjectWithFile(path);
    ASSERT_TRUE(back);
    // A decoder may return null without failing the archive: the slot reads as null and the array
    // around it still loads.
    EXPECT_TRUE((*back)[0].isNull());
    EXPECT_FALSE(KeyedUnarchiver::unarchiveObjectWithFile(root.path() + "/missing"));
}

TEST_F(KeyedArchiverTest, ObjectsThatCannotBeArchivedFailTheWholeArchive) {
    EXPECT_FALSE(KeyedArchiver::archivedDataWithRootObject(base::Value(std::make_shared<Unregistered>())));
    // One element that cannot be archived is enough to fail the array that holds it.
    EXPECT_FALSE(KeyedArchiver::archivedDataWithRootObject(base::Array{base::Value(std::make_shared<base::Object>())}));
    auto loop = std::make_shared<VideoNote>();
    loop->next = loop;  // a cycle
    EXPECT_FALSE(KeyedArchiver::archivedDataWithRootObject(base::Value(loop)));
    // The note owns itself through next, so its reference count could not reach zero without this
    // reset.
    loop->next.reset();
}

TEST_F(KeyedArchiverTest, DamagedForeignOrRandomBytesUnarchiveToNothing) {
    auto good = *KeyedArchiver::archivedDataWithRootObject(base::Value(std::make_shared<VideoNote>()));
    // Positions matter below: index 2 is the intact archive, 0, 1 and 3 to 5 must fail, and
    // everything from 6 on is random.
    std::vector<base::Data> inputs = {{}, base::toData("hello"), good};
    // A plain property list that is not one of our archives.
    inputs.push_back(base::toData(R"(<?xml version="1.0"?><plist version="1.0"><dict><key>$top</key><string>x</string></dict></plist>)"));
    // An archive naming a class nobody registered, and one whose decoder raises.
    std::string text(good.begin(), good.end());
    for (const char* name : {"VideoNotX", "Strict\0\0\0"}) {
        std::string changed = text;
        // Both names fill nine bytes, like "VideoNote", so the archive's length and offsets stay
        // the same while the name differs. The explicit length keeps the NUL padding, which a
        // plain C string conversion would drop.
        changed.replace(changed.find("VideoNote"), 9, std::string(name, 9));
        inputs.push_back(base::toData(changed));
    }
    // The fixed seed produces the same inputs on each run, so a failure can be repeated.
    std::mt19937 random(11);
    for (int i = 0; i < 300; ++i) {
        base::Data bytes(good);
        bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
        inputs.push_back(bytes);
        base::Data noise(static_cast<std::size_t>(random() % 200));
        for (auto& b : noise) b = static_cast<std::uint8_t>(random());
        inputs.push_back(noise);
    }
    EXPECT_TRUE(KeyedUnarchiver::unarchiveObjectWithData(inputs[2]));
    for (std::size_t i = 0; i < inputs.size(); ++i) {
        if (i == 2) continue;
        auto value = KeyedUnarchiver::unarchiveObjectWithData(inputs[i]);  // never a crash
        // A changed byte can land where the archive still decodes, so results from index 6 on are
        // not checked; those calls just have to return.
        if (i < 6) {
            EXPECT_FALSE(value) << i;
        }
    }
}

}  // namespace
