#include "app/util/XmlParser.h"

#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlversion.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include "platform/base/Text.h"

namespace {

// Recover from errors, no error or warning output, no blank text nodes,
// CDATA merged into text (the application's option value 16737), plus no
// network access. Entities are not substituted while parsing and neither
// external DTDs nor external entities are loaded: only internal entities
// are replaced, when texts are read. XML_PARSE_HUGE stays off, so libxml2
// keeps its own limits (elements 256 deep, entity loops and blow-ups).
int parseOptions() {
    int options = XML_PARSE_RECOVER | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOBLANKS |
                  XML_PARSE_NOCDATA | XML_PARSE_NONET;
#if LIBXML_VERSION >= 21400
    options |= XML_PARSE_NO_XXE;
#endif
    return options;
}

void initLibxmlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

// XPath errors (a malformed expression) are the caller's nothing, not
// output on stderr.
#if LIBXML_VERSION >= 21200
void ignoreStructuredError(void*, const xmlError*) {}
#else
void ignoreStructuredError(void*, xmlErrorPtr) {}
#endif

const xmlChar* xml(const std::string& text) {
    return reinterpret_cast<const xmlChar*>(text.c_str());
}

XmlParser::CString adopt(xmlChar* text) {
    return XmlParser::CString(reinterpret_cast<char*>(text));
}

std::optional<std::string> toText(const XmlParser::CString& text) {
    if (!text) return std::nullopt;
    return std::string(text.get());
}

// The text of a node list as xmlNodeListGetString(doc, list, 1) gives it
// (texts and CDATA sections, an entity reference replaced by its entity's
// content, other nodes passed over), built in one pass: libxml2 appends
// piece by piece and slows down with the square of the references. Nothing
// when the list holds no text at all.
XmlParser::CString listText(xmlDoc* doc, xmlNode* first) {
    std::string text;
    bool any = false;
    std::vector<xmlNode*> lists{first};  // the next node of each list being read, innermost last
    while (!lists.empty()) {
        xmlNode* node = lists.back();
        if (node == nullptr) {
            lists.pop_back();
            continue;
        }
        lists.back() = node->next;
        const bool reference = node->type == XML_ENTITY_REF_NODE;
        if (reference) {
            if (xmlEntity* entity = xmlGetDocEntity(doc, node->name)) {
                lists.push_back(entity->children);
                continue;
            }
        }
        if ((reference || node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) &&
            node->content != nullptr) {
            text += reinterpret_cast<const char*>(node->content);
            any = true;
        }
    }
    if (!any) return nullptr;
    return adopt(xmlStrndup(reinterpret_cast<const xmlChar*>(text.data()), static_cast<int>(text.size())));
}

// An element's child content with entities substituted.
XmlParser::CString elementText(xmlNode* node) {
    return listText(node->doc, node->children);
}

// The text of any selected node: an element's or attribute's content, or
// the content of a text-like node.
XmlParser::CString nodeText(xmlNode* node) {
    if (node->type == XML_ELEMENT_NODE || node->type == XML_ATTRIBUTE_NODE) {
        return listText(node->doc, node->children);
    }
    return adopt(xmlNodeGetContent(node));
}

// How much text the entity references of a document expand to, measured
// once per entity (an entity's content may refer to other entities) and
// without recursion over elements. Counting stops just past the limit.
class EntityExpansion {
public:
    explicit EntityExpansion(xmlDoc* doc) : doc_(doc) {}

    bool withinLimit() {
        std::size_t total = 0;
        forEachReference(reinterpret_cast<xmlNode*>(doc_), [&](xmlEntity* entity) {
            total = std::min(total + sizeOf(entity, 0), kOverLimit);
        });
        return total <= XmlParser::kMaxEntityExpansion;
    }

private:
    static constexpr std::size_t kOverLimit = XmlParser::kMaxEntityExpansion + 1;
    // Entities within entities deeper than this count as over the limit
    // (libxml2 itself stops at 40).
    static constexpr int kMaxEntityNesting = 64;

    // Calls `visit` with the entity of every entity reference below `root`,
    // in elements and attributes; entity declarations are passed over.
    template <class Visit>
    void forEachReference(xmlNode* root, Visit visit) {
        std::vector<xmlNode*> pending{root->children};
        while (!pending.empty()) {
            xmlNode* node = pending.back();
            pending.pop_back();
            for (; node != nullptr; node = node->next) {
                if (node->type == XML_ENTITY_REF_NODE) {
                    if (xmlEntity* entity = xmlGetDocEntity(doc_, node->name)) visit(entity);
                } else if (node->type == XML_ELEMENT_NODE) {
                    for (xmlAttr* attribute = node->properties; attribute != nullptr; attribute = attribute->next) {
                        pending.push_back(attribute->children);
                    }
                    pending.push_back(node->children);
                }
            }
        }
    }

    // The text below an entity's content, its own references expanded.
    std::size_t sizeOf(xmlEntity* entity, int nesting) {
        const auto known = sizes_.find(entity);
        if (known != sizes_.end()) return known->second;
        if (nesting > kMaxEntityNesting) return kOverLimit;
        sizes_[entity] = kOverLimit;  // while measuring: an entity within itself is over the limit
        std::size_t size = 0;
        std::vector<xmlNode*> pending{entity->children};
        while (!pending.empty() && size < kOverLimit) {
            xmlNode* node = pending.back();
            pending.pop_back();
            for (; node != nullptr && size < kOverLimit; node = node->next) {
                if (node->type == XML_ENTITY_REF_NODE) {
                    if (xmlEntity* inner = xmlGetDocEntity(doc_, node->name)) size += sizeOf(inner, nesting + 1);
                } else if (node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) {
                    if (node->content != nullptr) size += std::strlen(reinterpret_cast<const char*>(node->content));
                } else if (node->type == XML_ELEMENT_NODE) {
                    pending.push_back(node->children);
                }
            }
        }
        size = std::min(size, kOverLimit);
        sizes_[entity] = size;
        return size;
    }

    xmlDoc* doc_;
    std::unordered_map<xmlEntity*, std::size_t> sizes_;
};

// Parses leniently; nothing when libxml2 stopped on one of its limits (it
// then halts and turns the parser's handlers off, which recovered errors
// never do), when not one element came through, or when the entity
// references would expand past the limit.
xmlDoc* readDocument(std::string_view data) {
    xmlParserCtxt* context = xmlNewParserCtxt();
    if (context == nullptr) return nullptr;
    xmlDoc* doc = xmlCtxtReadMemory(context, data.data(), static_cast<int>(data.size()), nullptr, nullptr,
                                    parseOptions());
    const bool halted = context->disableSAX != 0;
    xmlFreeParserCtxt(context);
    if (doc != nullptr && (halted || !xmlDocGetRootElement(doc) || !EntityExpansion(doc).withinLimit())) {
        xmlFreeDoc(doc);
        doc = nullptr;
    }
    return doc;
}

template <class Visit>
void forEachSelectedNode(const XmlParser::XPathResult& result, Visit visit) {
    if (!result || !result->nodesetval) return;
    const xmlNodeSet* nodes = result->nodesetval;
    for (int i = 0; i < nodes->nodeNr; ++i) {
        visit(nodes->nodeTab[i]);
    }
}

}  // namespace

void XmlParser::CStringDeleter::operator()(char* text) const {
    xmlFree(text);
}

void XmlParser::XPathObjectDeleter::operator()(XPathObject* object) const {
    xmlXPathFreeObject(object);
}

// ---- creation ----

XmlParser::XmlParser(std::string_view data) {
    if (data.empty() || data.size() > static_cast<std::size_t>(INT32_MAX)) {
        return;
    }
    initLibxmlOnce();
    // In recover mode text that is not XML at all still gives a document,
    // one without any element: that is no document.
    doc_ = readDocument(data);
    if (doc_) {
        xpathCtx_ = xmlXPathNewContext(doc_);
        if (xpathCtx_) {
            xpathCtx_->error = ignoreStructuredError;
        }
    }
}

XmlParser::~XmlParser() {
    if (doc_) xmlFreeDoc(doc_);
    if (xpathCtx_) xmlXPathFreeContext(xpathCtx_);
}

std::unique_ptr<XmlParser> XmlParser::newWithData(std::string_view data) {
    auto parser = std::make_unique<XmlParser>(data);
    if (!parser->doc()) {
        return nullptr;
    }
    return parser;
}

base::Array XmlParser::arrayWithData(std::string_view data, std::string_view xpath) {
    return initWithData(data).parseArray(xpath);
}

// ---- XPath queries ----

XmlParser::XPathResult XmlParser::getXPathObject(std::string_view xpath, XPathContext* context) {
    if (!context) {
        return nullptr;
    }
    const std::string expression(xpath);
    XPathResult result(xmlXPathEvalExpression(xml(expression), context));
    if (!result || !result->nodesetval || result->nodesetval->nodeNr <= 0) {
        return nullptr;
    }
    return result;
}

XmlParser::XPathResult XmlParser::getXPathObject(std::string_view xpath) const {
    return getXPathObject(xpath, xpathCtx_);
}

XmlParser::CString XmlParser::getSingleElementCString(std::string_view xpath, XPathContext* context) {
    CString text;
    bool found = false;
    forEachSelectedNode(getXPathObject(xpath, context), [&](xmlNode* node) {
        if (!found && node->type == XML_ELEMENT_NODE) {
            found = true;
            text = elementText(node);
        }
    });
    return text;
}

XmlParser::CString XmlParser::getSingleElementCString(std::string_view xpath) const {
    return getSingleElementCString(xpath, xpathCtx_);
}

std::optional<std::string> XmlParser::getSingleElementNSString(std::string_view xpath, XPathContext* context) {
    return toText(getSingleElementCString(xpath, context));
}

std::optional<std::string> XmlParser::getSingleElementNSString(std::string_view xpath) const {
    return getSingleElementNSString(xpath, xpathCtx_);
}

void XmlParser::getElementNSString(std::string_view xpath, XPathContext* context, base::Array& array) {
    forEachSelectedNode(getXPathObject(xpath, context), [&](xmlNode* node) {
        if (node->type != XML_ELEMENT_NODE) return;
        auto text = toText(elementText(node));
        array.push_back(text ? base::Value(*text) : base::Value());
    });
}

void XmlParser::getElementNSString(std::string_view xpath, base::Array& array) const {
    getElementNSString(xpath, xpathCtx_, array);
}

std::optional<std::string> XmlParser::parseValue(std::string_view xpath) const {
    auto result = getXPathObject(xpath);
    if (!result) {
        return std::nullopt;
    }
    return toText(nodeText(result->nodesetval->nodeTab[0]));
}

base::Array XmlParser::parseArray(std::string_view xpath) const {
    base::Array texts;
    forEachSelectedNode(getXPathObject(xpath), [&](xmlNode* node) {
        auto text = toText(nodeText(node));
        texts.push_back(text ? base::Value(*text) : base::Value());
    });
    return texts;
}

std::vector<XmlParser::KeyPathValues> XmlParser::parseKeyMap(std::string_view xpath,
                                                             const base::Dictionary& keyMap) const {
    std::vector<KeyPathValues> objects;
    forEachSelectedNode(getXPathObject(xpath), [&](xmlNode* node) {
        KeyPathValues values;
        for (const auto& entry : keyMap) {
            std::string path = entry.value.stringValue();
            auto text = valueForXMLKeyPath(path, node);
            values.emplace_back(entry.key, text ? base::Value(*text) : base::Value());
        }
        objects.push_back(std::move(values));
    });
    return objects;
}

void XmlParser::registerNamespace(std::string_view namespaceURI, std::string_view prefix) {
    if (!xpathCtx_) {
        return;
    }
    const std::string uri(namespaceURI);
    const std::string name(prefix);
    xmlXPathRegisterNs(xpathCtx_, xml(name), xml(uri));
}

// ---- nodes ----

XmlParser::Node* XmlParser::getRootNode() const {
    return doc_ ? xmlDocGetRootElement(doc_) : nullptr;
}

XmlParser::Node* XmlParser::getFirstChild(Node* node, std::string_view name) {
    if (!node) {
        return nullptr;
    }
    for (xmlNode* child = node->children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE && child->name &&
            std::string_view(reinterpret_cast<const char*>(child->name)) == name) {
            return child;
        }
    }
    return nullptr;
}

XmlParser::CString XmlParser::getElementCString(Node* node) {
    if (!node || node->type != XML_ELEMENT_NODE) {
        return nullptr;
    }
    return elementText(node);
}

std::optional<std::string> XmlParser::getElementNSString(Node* node) {
    return toText(getElementCString(node));
}

XmlParser::CString XmlParser::getFirstChildCString(Node* node, std::string_view name) {
    return getElementCString(getFirstChild(node, name));
}

std::optional<std::string> XmlParser::getFirstChildNSString(Node* node, std::string_view name) {
    return toText(getFirstChildCString(node, name));
}

XmlParser::CString XmlParser::getAttributeCString(Node* node, std::string_view name) {
    if (!node) {
        return nullptr;
    }
    const std::string attribute(name);
    return adopt(xmlGetProp(node, xml(attribute)));
}

std::optional<std::string> XmlParser::getAttributeNSString(Node* node, std::string_view name) {
    return toText(getAttributeCString(node, name));
}

base::Dictionary XmlParser::xmlNodeAttributesToDic(Node* node) {
    base::Dictionary attributes;
    if (!node || node->type != XML_ELEMENT_NODE) {
        return attributes;
    }
    for (xmlAttr* attribute = node->properties; attribute; attribute = attribute->next) {
        auto value = toText(listText(node->doc, attribute->children));
        if (value && attribute->name) {
            attributes.set(reinterpret_cast<const char*>(attribute->name), *value);
        }
    }
    return attributes;
}

base::Dictionary XmlParser::xmlNodeChildrenToDic(Node* node) {
    base::Dictionary children;
    if (!node) {
        return children;
    }
    for (xmlNode* child = node->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE || !child->name) continue;
        if (auto text = getElementNSString(child)) {
            children.set(reinterpret_cast<const char*>(child->name), *text);
        }
    }
    return children;
}

std::optional<std::vector<std::string>> XmlParser::namespacePrefixes(Node* node) {
    if (!node) {
        return std::nullopt;
    }
    std::vector<std::string> prefixes;
    for (xmlNs* ns = node->ns; ns; ns = ns->next) {
        if (ns->prefix) {
            prefixes.emplace_back(reinterpret_cast<const char*>(ns->prefix));
        }
    }
    return prefixes;
}

std::optional<std::vector<std::string>> XmlParser::rootNamespacePrefixes(Node* node) {
    if (!node || !node->doc || !node->doc->children) {
        return std::nullopt;
    }
    return namespacePrefixes(node->doc->children);
}

std::optional<std::vector<std::string>> XmlParser::rootNamespacePrefixes() const {
    return rootNamespacePrefixes(getRootNode());
}

std::size_t XmlParser::dotIndex(std::string_view path) const {
    if (base::text::utf16Length(path) < 2) {
        return 0;
    }
    const base::Range dot = base::text::rangeOfString(base::text::substringFromIndex(path, 1), ".");
    return dot.found() ? dot.location + 1 : 0;
}

std::optional<std::string> XmlParser::valueForXMLKeyPath(std::string& path, Node* node) const {
    for (std::size_t dot = dotIndex(path); dot != 0; dot = dotIndex(path)) {
        const std::string name = base::text::substringToIndex(path, dot);
        path = base::text::substringFromIndex(path, dot + 1);
        node = getFirstChild(node, name);
        if (!node) {
            return std::nullopt;
        }
    }
    return getFirstChildNSString(node, path);
}
