#pragma once

// XmlParser reads an XML reply into a libxml2 document and answers XPath
// queries on it: single texts, lists of texts, attribute values, child
// elements by name, and lists of model objects filled through a key map of
// dotted element paths.
//
// Texts are UTF-8. The text of an element is its child content with
// entities substituted (internal entities only: the parser never loads an
// external entity, an external DTD or anything over the network).
//
// Limits: a document whose entity references would expand to more than
// kMaxEntityExpansion bytes of text gives no document, nor does one that
// libxml2 stopped reading on one of its own limits (elements nested deeper
// than 256, an entity that refers to itself or expands without bound).
//
// A parser is used by one thread at a time; the static functions keep no
// state.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/Object.h"
#include "platform/base/Value.h"

// libxml2's own types, declared here so that its headers stay out.
struct _xmlDoc;
struct _xmlNode;
struct _xmlXPathContext;
struct _xmlXPathObject;

class XmlParser : public base::Object {
public:
    using Document = _xmlDoc;
    using Node = _xmlNode;
    using XPathContext = _xmlXPathContext;
    using XPathObject = _xmlXPathObject;

    // A new C string of libxml2, freed with its free function.
    struct CStringDeleter {
        void operator()(char* text) const;
    };
    using CString = std::unique_ptr<char, CStringDeleter>;
    // An XPath result, freed with libxml2's function for it.
    struct XPathObjectDeleter {
        void operator()(XPathObject* object) const;
    };
    using XPathResult = std::unique_ptr<XPathObject, XPathObjectDeleter>;

    // What parseObjects fills per selected node: (object key path, value)
    // in the key map's order; the value is a text, or null when the element
    // path found nothing.
    using KeyPathValues = std::vector<std::pair<std::string, base::Value>>;

    // The most text that the entity references of one document may expand
    // to, all of them together.
    static constexpr std::size_t kMaxEntityExpansion = 1 << 20;

    // ---- creation ----
    // Parses the bytes leniently (errors recovered, no error or warning
    // output, blank text nodes dropped, CDATA merged into text) and makes
    // the XPath context when a document results. Empty bytes, and bytes in
    // which not even one element can be recovered, give a parser without
    // document.
    explicit XmlParser(std::string_view data);
    ~XmlParser() override;
    XmlParser(const XmlParser&) = delete;
    XmlParser& operator=(const XmlParser&) = delete;
    // initWithData: the parser over the bytes, as the constructor makes it.
    static XmlParser initWithData(std::string_view data) { return XmlParser(data); }

    // A parser over the bytes; nothing when no document results.
    static std::unique_ptr<XmlParser> newWithData(std::string_view data);
    // parseObjects / parseArray on a parser made for the call.
    template <class T>
    static void objectsWithData(std::string_view data, std::string_view xpath, const base::Dictionary& keyMap,
                                std::vector<std::shared_ptr<T>>& array) {
        initWithData(data).parseObjects<T>(xpath, keyMap, array);
    }
    static base::Array arrayWithData(std::string_view data, std::string_view xpath);

    // ---- fields ----
    std::int64_t tag() const { return tag_; }
    void setTag(std::int64_t tag) { tag_ = tag; }
    // The document and XPath context. The setters replace the pointers and
    // free nothing: the replaced object becomes the caller's, and the parser
    // frees whatever it holds when it goes away (document, then context).
    Document* doc() const { return doc_; }
    void setDoc(Document* doc) { doc_ = doc; }
    XPathContext* xpathCtx() const { return xpathCtx_; }
    void setXpathCtx(XPathContext* context) { xpathCtx_ = context; }

    // ---- XPath queries ----
    // The result of the expression when it selects at least one node.
    static XPathResult getXPathObject(std::string_view xpath, XPathContext* context);
    XPathResult getXPathObject(std::string_view xpath) const;
    // The text of the first selected element; nothing when no element (only
    // attributes or text nodes, say) is selected or it has no text.
    static CString getSingleElementCString(std::string_view xpath, XPathContext* context);
    CString getSingleElementCString(std::string_view xpath) const;
    static std::optional<std::string> getSingleElementNSString(std::string_view xpath, XPathContext* context);
    std::optional<std::string> getSingleElementNSString(std::string_view xpath) const;
    // Appends, for every selected element in order, its text or null when it
    // has none; other selected nodes are passed over.
    static void getElementNSString(std::string_view xpath, XPathContext* context, base::Array& array);
    void getElementNSString(std::string_view xpath, base::Array& array) const;
    // The text of the first selected node (an element's content, an
    // attribute's value); nothing when no node is selected.
    std::optional<std::string> parseValue(std::string_view xpath) const;
    // The texts of all selected nodes in document order, null for a node
    // without text, so the array keeps one entry per node.
    base::Array parseArray(std::string_view xpath) const;
    // For each selected node, the values of the key map's element paths
    // (object key path → dotted element path below the node).
    std::vector<KeyPathValues> parseKeyMap(std::string_view xpath, const base::Dictionary& keyMap) const;
    // Appends one new T per selected node, each value set on it with
    // T::setValueForKeyPath(value, keyPath) in the key map's order.
    template <class T>
    void parseObjects(std::string_view xpath, const base::Dictionary& keyMap,
                      std::vector<std::shared_ptr<T>>& array) const {
        for (const KeyPathValues& values : parseKeyMap(xpath, keyMap)) {
            auto object = std::make_shared<T>();
            for (const auto& [keyPath, value] : values) {
                object->setValueForKeyPath(value, keyPath);
            }
            array.push_back(std::move(object));
        }
    }
    // Lets expressions use `prefix` for the namespace address; nothing
    // happens without a context.
    void registerNamespace(std::string_view namespaceURI, std::string_view prefix);

    // ---- nodes ----
    Node* getRootNode() const;
    // The first child element with exactly that name.
    static Node* getFirstChild(Node* node, std::string_view name);
    // The text of an element; nothing for no node or one that is not an
    // element.
    static CString getElementCString(Node* node);
    static std::optional<std::string> getElementNSString(Node* node);
    static CString getFirstChildCString(Node* node, std::string_view name);
    static std::optional<std::string> getFirstChildNSString(Node* node, std::string_view name);
    // The value of the named attribute; nothing when there is none.
    static CString getAttributeCString(Node* node, std::string_view name);
    static std::optional<std::string> getAttributeNSString(Node* node, std::string_view name);
    // Attribute name → value of every attribute with a value.
    static base::Dictionary xmlNodeAttributesToDic(Node* node);
    // Child element name → text of every child element with text; a later
    // child of the same name replaces an earlier one.
    static base::Dictionary xmlNodeChildrenToDic(Node* node);
    // The prefixes along the node's namespace chain (unprefixed ones passed
    // over): nothing for no node, empty when the node has no namespace.
    static std::optional<std::vector<std::string>> namespacePrefixes(Node* node);
    // namespacePrefixes of the first child of the node's document.
    static std::optional<std::vector<std::string>> rootNamespacePrefixes(Node* node);
    std::optional<std::vector<std::string>> rootNamespacePrefixes() const;
    // The index of the first "." at index 1 or later; 0 when there is none.
    std::size_t dotIndex(std::string_view path) const;
    // The text at a dotted path of child element names below the node
    // ("a.b.c"); nothing when a step is missing. The path is consumed up to
    // the last name, as the caller's text.
    std::optional<std::string> valueForXMLKeyPath(std::string& path, Node* node) const;

private:
    Document* doc_ = nullptr;
    XPathContext* xpathCtx_ = nullptr;
    std::int64_t tag_ = 0;
};
