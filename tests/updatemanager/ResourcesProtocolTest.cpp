#include "HttpResourceClient.h"
#include "JsonBody.h"
#include "JsonTree.h"
#include "LogCapture.h"
#include "ProductResources.h"
#include "TempFolder.h"
#include "TestHttpServer.h"
#include "UrlText.h"
#include "WaitFor.h"

#include <boost/property_tree/json_parser.hpp>
#include <gtest/gtest.h>

#include <sstream>

using namespace Tobrisk;
using namespace Tobrisk::UpdateManager;
using Tobrisk::Testing::kExchangeTimeout;
using Tobrisk::Testing::Parse;
using Tobrisk::Testing::TempFolder;
using Tobrisk::Testing::TestAnswer;
using Tobrisk::Testing::TestHttpServer;
using Tobrisk::Testing::TestRequest;

namespace {

} // namespace

TEST(ProductResources, ValidationTable)
{
    struct Case {
        const char* answer;
        bool valid;
        const char* logged;
    };
    const Case cases[] = {
        {R"({"total": 1, "resources": [{"product_sku": "A"}]})", true, ""},
        {R"({"total": "1", "resources": [{"product_sku": "A"}]})", true, ""},
        {R"({"total": 0, "resources": []})", false, "| warning | Resource is empty"},
        {R"({"total": 3, "resources": [{"product_sku": "A"}, {"product_sku": "B"}]})", false,
         "| error  | Invalid resources: got 2 while total indicates 3"},
        {R"({"total": 1.5, "resources": [{"product_sku": "A"}]})", false, "| error  | Error in resource parsing: "},
        {R"({"total": 1})", false, "| error  | Error in resource parsing: No such node (resources)"},
        {R"({"resources": [{"product_sku": "A"}]})", false, "| error  | Error in resource parsing: No such node (total)"},
    };
    for (const Case& c : cases) {
        Testing::LogCapture capture({kLogUpdateManager});
        const ProductResources resources(Parse(c.answer));
        EXPECT_EQ(resources.IsValidResources(), c.valid) << c.answer;
        EXPECT_TRUE(capture.Contains(c.logged)) << c.answer << "\n" << capture.All();
        if (c.valid) {
            EXPECT_EQ(resources.GetProductProperties().get<std::string>("product_sku"), "A");
        }
    }
}

TEST(ProductResources, FirstOfSeveralEntriesIsKept)
{
    const ProductResources resources(Parse(R"({"total": 2, "resources": [{"product_sku": "first"}, {"product_sku": "second"}]})"));
    ASSERT_TRUE(resources.IsValidResources());
    EXPECT_EQ(resources.GetProductProperties().get<std::string>("product_sku"), "first");
}

TEST(ProductResources, CreatePathPutsTypeFirstAndEncodesEachPiece)
{
    EXPECT_EQ(ProductResources::CreatePath("X-1", "soft", "linux", "latest"), "/api/resources/soft/X-1/linux/latest");
    EXPECT_EQ(ProductResources::CreatePath("K2_v.9", "soft", "linux", "1 0/x"), "/api/resources/soft/K2_v.9/linux/1%200%2Fx");
}

TEST(ProductResources, RefusedSkusGiveNoPath)
{
    const char* const refused[] = {"", ".", "..", "a/b", "a b", "../etc", "a?b", "a%2Fb", "é"};
    for (const char* sku : refused) {
        Testing::LogCapture capture({kLogUpdateManager});
        EXPECT_EQ(ProductResources::CreatePath(sku, "soft", "linux", "latest"), "") << sku;
        EXPECT_TRUE(capture.Contains("Invalid SKU")) << sku;
    }
}

TEST(HttpResourceClient, AnswersAndWhatGetMakesOfThem)
{
    struct Case {
        const char* name;
        std::function<TestAnswer(const TestRequest&)> answer;
        bool got;
        int result;
        const char* logged;
    };
    const auto json = [](const char* body, bool length) {
        return [body, length](const TestRequest&) {
            TestAnswer answer = TestAnswer::Json(body);
            answer.sendContentLength = length;
            return answer;
        };
    };
    // Parsed, a body this deep would overflow the stack.
    static const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    const Case cases[] = {
        {"JSON", json(R"({"total": 1})", true), true, HttpClient::kResultComplete, ""},
        {"nested too deep", json(deep.c_str(), true), false, HttpClient::kResultComplete,
         "Invalid json format Response: nested deeper than 64 levels"},
        {"not JSON", json("<html>", true), false, HttpClient::kResultComplete, "Invalid json format Response: "},
        {"no Content-Length", json(R"({"total": 1})", false), false, HttpClient::kResultComplete, "Invalid json format Response: "},
        {"404", [](const TestRequest&) { return TestAnswer::Status(404, "Not Found"); }, false, HttpClient::kResultNone, ""},
    };
    for (const Case& c : cases) {
        TestHttpServer server(c.answer);
        Testing::LogCapture capture({kLogWeb});
        HttpResourceClient client(kExchangeTimeout);
        boost::property_tree::ptree tree;
        EXPECT_EQ(client.Get(server.HostPort() + ProductResources::CreatePath("K2", "soft", "linux", "latest"), tree, {}), c.got) << c.name;
        EXPECT_EQ(client.GetResult(), c.result) << c.name;
        EXPECT_TRUE(capture.Contains(c.logged)) << c.name;
        EXPECT_EQ(server.Requests().at(0).target, "/api/resources/soft/K2/linux/latest") << c.name;
        if (c.got) {
            EXPECT_EQ(tree.get<std::string>("total"), "1");
        }
    }
}

// The description's whole request has 300 ms: neither a body that drips nor
// a header that comes late holds it longer.
TEST(HttpResourceClient, DescriptionIsGivenUpAtItsDeadline)
{
    const std::string description = R"({"total": 1, "resources": [{"product_sku": "K2", "name": "Korvane2", "version": "2.1.0"}]})";
    struct Case {
        const char* name;
        std::function<TestAnswer(const TestRequest&)> answer;
    };
    const Case cases[] = {
        {"body drips", [&](const TestRequest&) {
             TestAnswer answer = TestAnswer::Json(description);
             answer.dripAfter = 10;
             answer.dripInterval = std::chrono::milliseconds(100);
             // Ends the drip in 3 s whatever the client does.
             answer.cutAfter = 40;
             return answer;
         }},
        {"header after 1.5 s", [&](const TestRequest&) {
             std::this_thread::sleep_for(std::chrono::milliseconds(1500));
             return TestAnswer::Json(description);
         }},
    };
    for (const Case& c : cases) {
        TestHttpServer server(c.answer);
        Testing::LogCapture capture({kLogWeb});
        HttpResourceClient client(kExchangeTimeout);
        client.Within(std::chrono::milliseconds(300));
        boost::property_tree::ptree tree;
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(client.Get(server.HostPort() + "/api/resources/soft/K2/linux/latest", tree, {})) << c.name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000)) << c.name;
        EXPECT_TRUE(client.HasTimedOut()) << c.name;
        EXPECT_TRUE(capture.Contains("given up: no complete answer in 300 ms")) << c.name;
    }
}

TEST(JsonBody, NestingIsBoundedOutsideStringsOnly)
{
    const std::string atBound = std::string(JsonBody::kMaxDepth, '[') + std::string(JsonBody::kMaxDepth, ']');
    EXPECT_TRUE(JsonBody::IsShallow(atBound));
    EXPECT_FALSE(JsonBody::IsShallow("[" + atBound + "]"));
    boost::property_tree::ptree tree;
    std::string error;
    const std::string inString = R"({"a": ")" + std::string(200, '[') + R"(\" {", "b": [1]})";
    EXPECT_TRUE(JsonBody::Parse(inString, tree, error)) << error;
    EXPECT_EQ(tree.get<std::string>("a"), std::string(200, '[') + "\" {");
    EXPECT_FALSE(JsonBody::Parse("{\"a\": ", tree, error));
    EXPECT_FALSE(error.empty());
}

TEST(JsonBody, SizeIsBoundedForTextsAndFiles)
{
    // A string member that makes the whole text exactly as long as given.
    const auto textOf = [](std::size_t length) { return "{\"a\": \"" + std::string(length - 9, 'x') + "\"}"; };
    TempFolder folder;
    struct Case {
        std::size_t length;
        bool accepted;
    };
    for (const Case c : {Case{JsonBody::kMaxBytes, true}, Case{JsonBody::kMaxBytes + 1, false}}) {
        boost::property_tree::ptree tree;
        std::string error;
        EXPECT_EQ(JsonBody::Parse(textOf(c.length), tree, error), c.accepted) << c.length;
        Testing::WriteFile(folder / "a.json", textOf(c.length));
        EXPECT_EQ(JsonBody::ParseFile(folder / "a.json", tree, error), c.accepted) << c.length;
    }
    boost::property_tree::ptree tree;
    std::string error;
    Testing::WriteFile(folder / "deep.json", std::string(50000, '['));
    EXPECT_FALSE(JsonBody::ParseFile(folder / "deep.json", tree, error));
    EXPECT_FALSE(JsonBody::ParseFile(folder / "missing.json", tree, error));
}

TEST(HttpResourceClient, UnreachableServerIsToldApart)
{
    HttpResourceClient client(kExchangeTimeout);
    boost::property_tree::ptree tree;
    EXPECT_FALSE(client.Get("127.0.0.1:" + std::to_string(TestHttpServer::UnusedPort()) + "/api", tree, {}));
    EXPECT_EQ(client.GetResult(), HttpClient::kResultConnectionFailed);
}

TEST(UrlText, MaskingAndEncoding)
{
    struct Case {
        const char* url;
        const char* masked;
    };
    const Case cases[] = {
        {"http://user:pw@host:80/a", "http://user:***@host:80/a"},
        {"https://user@host/a@b", "https://user:***@host/a@b"},
        {"user:pw@host/x", "user:***@host/x"},
        {"http://host/path?q=a@b", "http://host/path?q=a@b"},
        {"http://host", "http://host"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UrlText::MaskUserInfo(c.url), c.masked) << c.url;
    EXPECT_TRUE(UrlText::HasScheme("https://h"));
    EXPECT_TRUE(UrlText::HasScheme("HTTP://h"));
    EXPECT_FALSE(UrlText::HasScheme("h:80/x"));
    EXPECT_FALSE(UrlText::HasScheme("/a://b"));
    EXPECT_EQ(UrlText::EncodeFileUrl("/tmp/A B/x%<>{}|\\\"^`!*'()$,[]:.html"), "/tmp/A%20B/x%25%3C%3E%7B%7D%7C%5C%22%5E%60!*'()$,[]:.html");
}
