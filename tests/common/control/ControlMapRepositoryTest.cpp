/*
 * Checks ControlMapRepository on a temporary control folder: saving and reading back maps, ranges,
 * ids and the default, and how file names, contested or missing ids, case, broken ranges and
 * unparseable files are handled. The tests also cover the moving default, refusals that leave the
 * stored state unchanged, id reservation, name rules, and maps that stay alive after removal. Each
 * test writes files with write or mapFile and reads them through a fresh repository from open,
 * whose init loads the folder. Scoped repositories show that a repository writes its files by the
 * time it is destroyed.
 */
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "ControlMapAlreadyExists.h"
#include "ControlMapInvalidName.h"
#include "ControlMapNotFound.h"
#include "ControlMapRepository.h"
#include "TempDataRoot.h"
#include "XmlNesting.h"

namespace
{
// A control folder of a few small map files, read by a fresh repository.
class ControlFolder : public testing::Test
{
protected:
    juce::File folder() const { return juce::File(root.At("control")); }

    // The folder is created first so that files can be written before any repository exists.
    void write(const std::string& fileName, const std::string& xml) const
    {
        root.MakeFolder("control");
        root.WriteFile("control/" + fileName, xml);
    }

    // The outer map carries the name and the optional id, which is left out when id is empty. The
    // bindings go inside the inner map named "map".
    static std::string mapFile(const std::string& name, const std::string& id, const std::string& controls)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<map name=\"" + name + "\"" + (id.empty() ? "" : " id=\"" + id + "\"")
               + "><map name=\"map\">" + controls + "</map></map>\n";
    }

    std::unique_ptr<ControlMapRepository> open() const
    {
        root.MakeFolder("control");
        auto repository = std::make_unique<ControlMapRepository>();
        repository->init(folder());
        return repository;
    }

    TempDataRoot root;
};
} // namespace

TEST_F(ControlFolder, SavedMapsComeBackWithTheirBindingsRangesIdsAndDefault)
{
    {
        auto repository = open();
        // The range of controller 7 to parameter 13 runs from 0.8 down to 0.2, and the reversed
        // order survives the round trip.
        ControlMap map(0, "Live");
        map.addEntry(cc, 7, 12);
        map.addEntry(cc, 7, 13);
        map.addEntry(nrpn, 300, 1);
        map.setMin(cc, 7, 13, 0.8f);
        map.setMax(cc, 7, 13, 0.2f);
        repository->add("Live", map);
        repository->add("Studio", ControlMap(4, "Studio"));
        repository->setDefault("Studio");
    } // written here
    EXPECT_NE(root.ReadFile("control/Live.xml").find("<control type=\"cc\" id=\"7\">"), std::string::npos);

    auto repository = open();
    // Names come back sorted, whatever order they were added in.
    EXPECT_EQ(repository->getConfigNames(), (std::vector<juce::String>{"Live", "Studio"}));
    ControlMap* live = repository->get("Live");
    EXPECT_EQ(live->getId(), 0);
    EXPECT_TRUE(live->hasEntry(nrpn, 300, 1));
    EXPECT_FLOAT_EQ(live->getMin(cc, 7, 13), 0.8f);
    EXPECT_FLOAT_EQ(live->getMax(cc, 7, 13), 0.2f);
    std::vector<int> order;
    live->forEachParameter([&](int parameter) { order.push_back(parameter); });
    EXPECT_EQ(order, (std::vector<int>{12, 13, 1})) << "key order, then binding order";
    EXPECT_EQ(repository->getDefault()->getName(), "Studio");
    EXPECT_EQ(repository->get("Studio")->getId(), 4);
}

TEST_F(ControlFolder, FileNameNamesTheConfigurationAndContestedOrMissingIdsGetFreshOnes)
{
    const std::string one = "<control type=\"cc\" id=\"1\"><entry param=\"1\" min=\"0\" max=\"1\"/></control>";
    // The name inside the file differs from the file name, and the file name is the one that
    // counts.
    write("Live.xml", mapFile("Studio", "2", one));
    write("Other.xml", mapFile("Other", "2", one)); // the same id, listed second
    write("Negative.xml", mapFile("Negative", "-5", one));
    write("NoId.xml", mapFile("NoId", "", one));
    auto repository = open();
    EXPECT_TRUE(repository->exists("Live"));
    EXPECT_FALSE(repository->exists("Studio"));
    // Listed in name order: Live keeps 2; Negative, NoId and Other take the
    // smallest free ids in turn.
    EXPECT_EQ(repository->get("Live")->getId(), 2);
    EXPECT_EQ(repository->get("Negative")->getId(), 0);
    EXPECT_EQ(repository->get("NoId")->getId(), 1);
    EXPECT_EQ(repository->get("Other")->getId(), 3);
    EXPECT_EQ(repository->getConfigName(-1), "") << "-1 stays the shared empty map's";
}

TEST_F(ControlFolder, EntriesAreReadAsStoredFilesHoldThem)
{
    // The first type text is in upper case, so its binding has no type but keeps controller id 3.
    // The second entry has a min and no max. The third uses upper-case tag and attribute names.
    write("A.xml", mapFile("A", "0",
                           "<control type=\"CC\" id=\"3\"><entry param=\"1\" min=\"0\" max=\"1\"/></control>"
                           "<control type=\"cc\" id=\"4\"><entry param=\"2\" min=\"0.25\"/></control>"
                           "<CONTROL TYPE=\"nrpn\" ID=\"200\"><ENTRY PARAM=\"3\" MIN=\"0.5\" MAX=\"0.75\"/></CONTROL>"));
    // The root tag is "config" rather than "map", so no bindings are read, yet the id 9 is still
    // taken from it.
    write("B.xml", "<?xml version=\"1.0\"?><config name=\"B\" id=\"9\"><map name=\"map\">"
                   "<control type=\"cc\" id=\"3\"><entry param=\"1\"/></control></map></config>");
    write("C.xml", "<map id=\"7\"><map name=\"other\"><control type=\"cc\" id=\"3\"><entry param=\"1\"/></control>"
                   "</map></map>");
    write("D.xml", "not xml at all");
    auto repository = open();
    ControlMap* a = repository->get("A");
    EXPECT_EQ(a->getControlType(1), none) << "type texts are compared exactly";
    EXPECT_EQ(a->getControlId(1), 3);
    // No max: the range runs from min down to 0.
    EXPECT_FLOAT_EQ(a->getMin(cc, 4, 2), 0.25f);
    EXPECT_FLOAT_EQ(a->getMax(cc, 4, 2), 0.0f);
    EXPECT_TRUE(a->hasEntry(nrpn, 200, 3)) << "tags and attribute names in any case";
    EXPECT_FLOAT_EQ(a->getMax(nrpn, 200, 3), 0.75f);
    // Another root tag, or an inner map of another name: no bindings.
    EXPECT_EQ(repository->get("B")->getEntryCount(), 0);
    EXPECT_EQ(repository->get("B")->getId(), 9);
    EXPECT_EQ(repository->get("C")->getEntryCount(), 0);
    // Not XML: an empty configuration named after its file.
    ASSERT_TRUE(repository->exists("D"));
    EXPECT_EQ(repository->get("D")->getEntryCount(), 0);
}

TEST_F(ControlFolder, EntriesOutsideTheLearnableParametersOrWithBrokenEndsAreMended)
{
    // 412 is rejected while 411 is kept, so 411 is the highest learnable parameter. A nan or
    // overflowing end, and the ends -3 and 7, are mended to 0 and 1.
    write("A.xml", mapFile("A", "0",
                           "<control type=\"cc\" id=\"3\">"
                           "<entry param=\"-1\" min=\"0\" max=\"1\"/>"
                           "<entry param=\"412\" min=\"0\" max=\"1\"/>"
                           "<entry param=\"411\" min=\"nan\" max=\"1e999\"/>"
                           "<entry param=\"10\" min=\"-3\" max=\"7\"/>"
                           "</control>"));
    auto repository = open();
    ControlMap* a = repository->get("A");
    EXPECT_FALSE(a->isMapped(-1));
    EXPECT_FALSE(a->isMapped(412));
    EXPECT_EQ(a->getEntryCount(), 2);
    EXPECT_FLOAT_EQ(a->getMin(cc, 3, 411), 0.0f);
    EXPECT_FLOAT_EQ(a->getMax(cc, 3, 411), 1.0f);
    EXPECT_FLOAT_EQ(a->getMin(cc, 3, 10), 0.0f);
    EXPECT_FLOAT_EQ(a->getMax(cc, 3, 10), 1.0f);
}

TEST_F(ControlFolder, DefaultFallsBackToTheFirstConfiguration)
{
    write("B.xml", mapFile("B", "0", ""));
    write("A.xml", mapFile("A", "1", ""));
    // B.xml is written first, but the fallback is A, the first name in sorted order.
    write("configurations.props",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PROPERTIES>\n  <VALUE name=\"default\" val=\"Gone\"/>\n</PROPERTIES>\n");
    EXPECT_EQ(open()->getDefault()->getName(), "A");

    // An empty folder has no default. Any name then returns the shared empty map with id -1.
    TempDataRoot emptyRoot;
    auto empty = std::make_unique<ControlMapRepository>();
    emptyRoot.MakeFolder("control");
    empty->init(juce::File(emptyRoot.At("control")));
    EXPECT_EQ(empty->getDefault(), nullptr);
    EXPECT_EQ(empty->getConfigCount(), 0);
    EXPECT_EQ(empty->get("anything")->getId(), -1);
    EXPECT_EQ(empty->get("anything"), empty->getEmptyMap());
}

// Files from elsewhere that the XML parser cannot be given: nested far
// deeper than any map (a stack overflow), a declaration among an element's
// text (an endless loop), an entity that names itself (a stack overflow),
// the last one also in UTF-16. They read as holding nothing, and the
// properties file is written back plain.
TEST_F(ControlFolder, FilesTheParserCannotSurviveReadAsEmpty)
{
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    const std::string selfNamed = "<!DOCTYPE m [<!ENTITY a \"&aa;\">]>";
    // UTF-16 little-endian: the bytes FF FE, then each ASCII byte followed by a zero byte.
    auto utf16 = [](const std::string& ascii) {
        std::string wide = "\xFF\xFE";
        for (char c : ascii)
            wide += std::string{c, '\0'};
        return wide;
    };
    const struct
    {
        const char* what;
        std::string map;
        std::string props;
    } hazards[] = {
        {"deep", "<map name=\"Bad\" id=\"3\"><map name=\"map\">" + deep,
         "<PROPERTIES><VALUE name=\"default\" val=\"Bad\"/>" + deep},
        {"declaration in text",
         "<map name=\"Bad\" id=\"3\"><map name=\"map\"><control type=\"cc\" id=\"7\"><entry param=\"5\"/></control>"
         "<?p?>\nx</map></map>",
         "<PROPERTIES><?p?>x<VALUE name=\"default\" val=\"Bad\"/></PROPERTIES>"},
        {"entity naming itself", selfNamed + "<map name=\"Bad\" id=\"&a;\"/>",
         selfNamed + "<PROPERTIES><VALUE name=\"default\" val=\"&a;\"/></PROPERTIES>"},
        {"the same in UTF-16", utf16(selfNamed + "<map name=\"Bad\" id=\"&a;\"/>"),
         utf16(selfNamed + "<PROPERTIES><VALUE name=\"default\" val=\"&a;\"/></PROPERTIES>")},
    };
    for (const auto& hazard : hazards)
    {
        // All three files are rewritten each round, so every hazard starts from the same folder.
        // Bad still counts as a configuration, but it is empty.
        write("Bad.xml", hazard.map);
        write("A.xml", mapFile("A", "1", "<control type=\"cc\" id=\"7\"><entry param=\"5\"/></control>"));
        write("configurations.props", hazard.props);
        {
            auto repository = open();
            EXPECT_EQ(repository->getConfigCount(), 2) << hazard.what;
            EXPECT_EQ(repository->get("Bad")->getEntryCount(), 0) << hazard.what;
            EXPECT_EQ(repository->get("A")->getEntryCount(), 1) << hazard.what;
            EXPECT_EQ(repository->getDefault()->getName(), "A") << hazard.what;
        } // written back here, plain
        // A second open still finds A as the default, and the nesting check now accepts the props
        // file, so the file was rewritten.
        EXPECT_EQ(open()->getDefault()->getName(), "A") << hazard.what;
        EXPECT_TRUE(XmlNesting::IsSafeToParse(juce::File(root.At("control/configurations.props")))) << hazard.what;
    }
}

TEST_F(ControlFolder, RemovingTheDefaultMovesItToTheNextName)
{
    auto repository = open();
    for (const char* name : {"A", "B", "C"})
        repository->add(name, ControlMap(repository->takeAvailableId(), name));
    repository->setDefault("B");
    // The default moves to the name after the removed one and wraps to the first. With nothing
    // left, it becomes null.
    repository->remove("B");
    EXPECT_EQ(repository->getDefault()->getName(), "C");
    repository->remove("C");
    EXPECT_EQ(repository->getDefault()->getName(), "A");
    repository->remove("A");
    EXPECT_EQ(repository->getDefault(), nullptr);
}

TEST_F(ControlFolder, RemovedThenCreatedAgainIsWrittenAsTheNewOne)
{
    write("X.xml", mapFile("X", "0", "<control type=\"cc\" id=\"3\"><entry param=\"1\" min=\"0\" max=\"1\"/></control>"));
    write("Y.xml", mapFile("Y", "1", ""));
    {
        auto repository = open();
        repository->remove("X");
        repository->remove("Y");
        // Both files are removed and a new X is added. Once the repository is gone, Y.xml is
        // deleted and X.xml holds only the new binding.
        ControlMap fresh(repository->takeAvailableId(), "X");
        fresh.addEntry(cc, 9, 2);
        repository->add("X", fresh);
    }
    EXPECT_FALSE(root.Exists("control/Y.xml"));
    auto repository = open();
    EXPECT_TRUE(repository->get("X")->hasEntry(cc, 9, 2));
    EXPECT_FALSE(repository->get("X")->isMapped(1));
}

TEST_F(ControlFolder, IdsAreReservedUntilTheirConfigurationIsAdded)
{
    auto repository = open();
    // Taking an id reserves it: 1 stays busy even though no configuration uses it, so the next id
    // is 2.
    EXPECT_EQ(repository->takeAvailableId(), 0);
    EXPECT_EQ(repository->takeAvailableId(), 1);
    repository->add("A", ControlMap(0, "A"));
    EXPECT_EQ(repository->getBusyIds(), (std::set<int>{0, 1}));
    EXPECT_EQ(repository->takeAvailableId(), 2);
}

TEST_F(ControlFolder, RefusalsNameTheirCauseAndChangeNothing)
{
    auto repository = open();
    repository->add("A", ControlMap(0, "A"));
    // The id is taken before the refused add so the test can check that the refusal releases it
    // again.
    const int id = repository->takeAvailableId();
    try
    {
        repository->add("A", ControlMap(id, "A"));
        FAIL();
    }
    catch (const ControlMapAlreadyExists& error)
    {
        EXPECT_STREQ(error.what(), "could not add configuration, already exists");
    }
    EXPECT_EQ(repository->getBusyIds().count(id), 0u) << "the refused id is released";
    try
    {
        repository->update("Gone", ControlMap(5, "Gone"));
        FAIL();
    }
    catch (const ControlMapNotFound& error)
    {
        EXPECT_STREQ(error.what(), "could not save configuration, does not exists");
    }
    try
    {
        repository->remove("Gone");
        FAIL();
    }
    catch (const ControlMapNotFound& error)
    {
        EXPECT_STREQ(error.what(), "could not remove configuration, does not exists");
    }
    EXPECT_EQ(repository->getConfigCount(), 1);
}

TEST_F(ControlFolder, NamesThatAreNoPlainFileNameAreRefusedWithAMessage)
{
    auto repository = open();
    // Each refused name had taken an id, and each id is released, so no id stays busy afterwards.
    for (const char* name : {"", "../escape", "a/b", "a\\b", "..", "x..y", ".hidden"})
    {
        SCOPED_TRACE(name);
        EXPECT_THROW(repository->add(name, ControlMap(repository->takeAvailableId(), name)), ControlMapInvalidName);
    }
    EXPECT_EQ(repository->getConfigCount(), 0);
    EXPECT_TRUE(repository->getBusyIds().empty());
    // Spaces and digits are allowed in a name.
    repository->add("Live set 2", ControlMap(0, "Live set 2"));
    EXPECT_TRUE(repository->exists("Live set 2"));
    // A NUL cannot hide a separator: the name ends at it.
    const juce::String cut = juce::String::fromUTF8("ok\0/../x", 8);
    EXPECT_FALSE(cut.containsChar('/'));
}

TEST_F(ControlFolder, ARemovedMapStaysAliveForWhoeverHoldsIt)
{
    write("A.xml", mapFile("A", "0", "<control type=\"cc\" id=\"3\"><entry param=\"1\" min=\"0\" max=\"1\"/></control>"));
    auto repository = open();
    // The shared pointer keeps the map alive after remove, and isStored tells it apart from the
    // repository's own maps.
    std::shared_ptr<ControlMap> held = repository->getShared("A");
    repository->remove("A");
    EXPECT_FALSE(repository->isStored(held.get()));
    EXPECT_TRUE(held->hasEntry(cc, 3, 1));
    // Reading the folder again replaces the stored maps, not the held one.
    std::shared_ptr<ControlMap> again = repository->getShared("Gone");
    // Reloading replaces the stored maps. The held map and the shared empty map returned for
    // "Gone" are left unchanged.
    repository->load();
    EXPECT_TRUE(held->hasEntry(cc, 3, 1));
    EXPECT_EQ(again->getId(), -1);
}
