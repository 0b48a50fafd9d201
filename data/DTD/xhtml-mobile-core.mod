<!-- XHTML Basic 1.0 and XHTML Mobile Profile 1.0, the element and attribute models, written for
     Zembra from the published module lists. The Mobile Profile driver switches on its additions
     (b, big, hr, i, small, fieldset, legend, optgroup, the style element and attribute, start on
     ol, value on li) with %MP.features; set to INCLUDE. -->

<!ENTITY % MP.features "IGNORE">

<!ENTITY % xhtml.entities SYSTEM "xhtml-entities.ent">
%xhtml.entities;

<!ENTITY % URI "CDATA">
<!ENTITY % Text "CDATA">
<!ENTITY % Length "CDATA">
<!ENTITY % Number "CDATA">
<!ENTITY % Character "CDATA">
<!ENTITY % ContentType "CDATA">

<![%MP.features;[
<!ENTITY % style.attrib "style CDATA #IMPLIED">
<!ENTITY % mp.inline "| b | big | i | small">
<!ENTITY % mp.block "| hr | fieldset">
<!ENTITY % mp.head "| style">
<!ENTITY % select.content "(optgroup | option)+">
<!ENTITY % ol.attrib "start %Number; #IMPLIED">
<!ENTITY % li.attrib "value %Number; #IMPLIED">
]]>
<!ENTITY % style.attrib "">
<!ENTITY % mp.inline "">
<!ENTITY % mp.block "">
<!ENTITY % mp.head "">
<!ENTITY % select.content "(option)+">
<!ENTITY % ol.attrib "">
<!ENTITY % li.attrib "">

<!ENTITY % Core.attrib
    "id ID #IMPLIED
     class CDATA #IMPLIED
     title %Text; #IMPLIED
     %style.attrib;">
<!ENTITY % I18n.attrib "xml:lang NMTOKEN #IMPLIED">
<!ENTITY % Common.attrib "%Core.attrib; %I18n.attrib;">
<!ENTITY % Focus.attrib "accesskey %Character; #IMPLIED tabindex %Number; #IMPLIED">

<!ENTITY % heading "h1 | h2 | h3 | h4 | h5 | h6">
<!ENTITY % phrase
    "abbr | acronym | cite | code | dfn | em | kbd | q | samp | strong | var">
<!ENTITY % inline.noa
    "br | span | img | object | label | input | select | textarea | %phrase; %mp.inline;">
<!ENTITY % inline "a | %inline.noa;">
<!ENTITY % block
    "p | div | %heading; | ul | ol | dl | address | blockquote | pre | form | table
     %mp.block;">
<!ENTITY % Inline "(#PCDATA | %inline;)*">
<!ENTITY % Flow "(#PCDATA | %block; | %inline;)*">
<!ENTITY % head.misc "meta | link | object | base %mp.head;">

<!ELEMENT html (head, body)>
<!ATTLIST html
    xmlns %URI; #FIXED "http://www.w3.org/1999/xhtml"
    version CDATA #IMPLIED
    %I18n.attrib;>

<!ELEMENT head ((%head.misc;)*, title, (%head.misc;)*)>
<!ATTLIST head profile %URI; #IMPLIED %I18n.attrib;>
<!ELEMENT title (#PCDATA)>
<!ATTLIST title %I18n.attrib;>
<!ELEMENT meta EMPTY>
<!ATTLIST meta
    http-equiv NMTOKEN #IMPLIED
    name NMTOKEN #IMPLIED
    content CDATA #REQUIRED
    scheme CDATA #IMPLIED
    %I18n.attrib;>
<!ELEMENT link EMPTY>
<!ATTLIST link
    charset CDATA #IMPLIED
    href %URI; #IMPLIED
    hreflang NMTOKEN #IMPLIED
    type %ContentType; #IMPLIED
    rel CDATA #IMPLIED
    rev CDATA #IMPLIED
    media CDATA #IMPLIED
    %Common.attrib;>
<!ELEMENT base EMPTY>
<!ATTLIST base href %URI; #REQUIRED>

<!ELEMENT body (%block;)*>
<!ATTLIST body %Common.attrib;>

<!ELEMENT div %Flow;>
<!ATTLIST div %Common.attrib;>
<!ELEMENT p %Inline;>
<!ATTLIST p %Common.attrib;>
<!ELEMENT h1 %Inline;>
<!ATTLIST h1 %Common.attrib;>
<!ELEMENT h2 %Inline;>
<!ATTLIST h2 %Common.attrib;>
<!ELEMENT h3 %Inline;>
<!ATTLIST h3 %Common.attrib;>
<!ELEMENT h4 %Inline;>
<!ATTLIST h4 %Common.attrib;>
<!ELEMENT h5 %Inline;>
<!ATTLIST h5 %Common.attrib;>
<!ELEMENT h6 %Inline;>
<!ATTLIST h6 %Common.attrib;>
<!ELEMENT address %Inline;>
<!ATTLIST address %Common.attrib;>
<!ELEMENT blockquote (%block;)*>
<!ATTLIST blockquote cite %URI; #IMPLIED %Common.attrib;>
<!ELEMENT pre %Inline;>
<!ATTLIST pre xml:space (preserve) #FIXED "preserve" %Common.attrib;>

<!ELEMENT span %Inline;>
<!ATTLIST span %Common.attrib;>
<!ELEMENT br EMPTY>
<!ATTLIST br %Core.attrib;>
<!ELEMENT abbr %Inline;>
<!ATTLIST abbr %Common.attrib;>
<!ELEMENT acronym %Inline;>
<!ATTLIST acronym %Common.attrib;>
<!ELEMENT cite %Inline;>
<!ATTLIST cite %Common.attrib;>
<!ELEMENT code %Inline;>
<!ATTLIST code %Common.attrib;>
<!ELEMENT dfn %Inline;>
<!ATTLIST dfn %Common.attrib;>
<!ELEMENT em %Inline;>
<!ATTLIST em %Common.attrib;>
<!ELEMENT kbd %Inline;>
<!ATTLIST kbd %Common.attrib;>
<!ELEMENT q %Inline;>
<!ATTLIST q cite %URI; #IMPLIED %Common.attrib;>
<!ELEMENT samp %Inline;>
<!ATTLIST samp %Common.attrib;>
<!ELEMENT strong %Inline;>
<!ATTLIST strong %Common.attrib;>
<!ELEMENT var %Inline;>
<!ATTLIST var %Common.attrib;>

<!ELEMENT a (#PCDATA | %inline.noa;)*>
<!ATTLIST a
    href %URI; #IMPLIED
    charset CDATA #IMPLIED
    type %ContentType; #IMPLIED
    hreflang NMTOKEN #IMPLIED
    rel CDATA #IMPLIED
    rev CDATA #IMPLIED
    %Focus.attrib; %Common.attrib;>

<!ELEMENT ul (li)+>
<!ATTLIST ul %Common.attrib;>
<!ELEMENT ol (li)+>
<!ATTLIST ol %ol.attrib; %Common.attrib;>
<!ELEMENT li %Flow;>
<!ATTLIST li %li.attrib; %Common.attrib;>
<!ELEMENT dl (dt | dd)+>
<!ATTLIST dl %Common.attrib;>
<!ELEMENT dt %Inline;>
<!ATTLIST dt %Common.attrib;>
<!ELEMENT dd %Flow;>
<!ATTLIST dd %Common.attrib;>

<!ELEMENT form (%block;)+>
<!ATTLIST form
    action %URI; #REQUIRED
    method (get|post) "get"
    enctype %ContentType; "application/x-www-form-urlencoded"
    %Common.attrib;>
<!ELEMENT label %Inline;>
<!ATTLIST label for IDREF #IMPLIED accesskey %Character; #IMPLIED %Common.attrib;>
<!ELEMENT input EMPTY>
<!ATTLIST input
    type (text|password|checkbox|radio|submit|reset|hidden) "text"
    name CDATA #IMPLIED
    value CDATA #IMPLIED
    checked (checked) #IMPLIED
    size CDATA #IMPLIED
    maxlength %Number; #IMPLIED
    src %URI; #IMPLIED
    alt %Text; #IMPLIED
    %Focus.attrib; %Common.attrib;>
<!ELEMENT select %select.content;>
<!ATTLIST select
    name CDATA #IMPLIED
    size %Number; #IMPLIED
    multiple (multiple) #IMPLIED
    tabindex %Number; #IMPLIED
    %Common.attrib;>
<!ELEMENT option (#PCDATA)>
<!ATTLIST option
    selected (selected) #IMPLIED
    value CDATA #IMPLIED
    %Common.attrib;>
<!ELEMENT textarea (#PCDATA)>
<!ATTLIST textarea
    name CDATA #IMPLIED
    rows %Number; #REQUIRED
    cols %Number; #REQUIRED
    %Focus.attrib; %Common.attrib;>

<!ELEMENT table (caption?, tr+)>
<!ATTLIST table summary %Text; #IMPLIED width %Length; #IMPLIED %Common.attrib;>
<!ELEMENT caption %Inline;>
<!ATTLIST caption %Common.attrib;>
<!ELEMENT tr (th | td)+>
<!ATTLIST tr
    align (left|center|right) #IMPLIED
    valign (top|middle|bottom) #IMPLIED
    %Common.attrib;>
<!ENTITY % cell.attrib
    "abbr %Text; #IMPLIED
     axis CDATA #IMPLIED
     headers IDREFS #IMPLIED
     scope (row|col) #IMPLIED
     rowspan %Number; '1'
     colspan %Number; '1'
     align (left|center|right) #IMPLIED
     valign (top|middle|bottom) #IMPLIED
     %Common.attrib;">
<!ELEMENT th %Flow;>
<!ATTLIST th %cell.attrib;>
<!ELEMENT td %Flow;>
<!ATTLIST td %cell.attrib;>

<!ELEMENT img EMPTY>
<!ATTLIST img
    src %URI; #REQUIRED
    alt %Text; #REQUIRED
    longdesc %URI; #IMPLIED
    height %Length; #IMPLIED
    width %Length; #IMPLIED
    %Common.attrib;>

<!ELEMENT object (#PCDATA | param | %block; | %inline;)*>
<!ATTLIST object
    declare (declare) #IMPLIED
    classid %URI; #IMPLIED
    codebase %URI; #IMPLIED
    data %URI; #IMPLIED
    type %ContentType; #IMPLIED
    codetype %ContentType; #IMPLIED
    archive CDATA #IMPLIED
    standby %Text; #IMPLIED
    height %Length; #IMPLIED
    width %Length; #IMPLIED
    name CDATA #IMPLIED
    tabindex %Number; #IMPLIED
    %Common.attrib;>
<!ELEMENT param EMPTY>
<!ATTLIST param
    id ID #IMPLIED
    name CDATA #REQUIRED
    value CDATA #IMPLIED
    valuetype (data|ref|object) "data"
    type %ContentType; #IMPLIED>

<![%MP.features;[
<!ELEMENT style (#PCDATA)>
<!ATTLIST style
    type %ContentType; #REQUIRED
    media CDATA #IMPLIED
    title %Text; #IMPLIED
    xml:space (preserve) #FIXED "preserve"
    %I18n.attrib;>
<!ELEMENT b %Inline;>
<!ATTLIST b %Common.attrib;>
<!ELEMENT big %Inline;>
<!ATTLIST big %Common.attrib;>
<!ELEMENT i %Inline;>
<!ATTLIST i %Common.attrib;>
<!ELEMENT small %Inline;>
<!ATTLIST small %Common.attrib;>
<!ELEMENT hr EMPTY>
<!ATTLIST hr %Common.attrib;>
<!ELEMENT fieldset (#PCDATA | legend | %block; | %inline;)*>
<!ATTLIST fieldset %Common.attrib;>
<!ELEMENT legend %Inline;>
<!ATTLIST legend accesskey %Character; #IMPLIED %Common.attrib;>
<!ELEMENT optgroup (option)+>
<!ATTLIST optgroup label %Text; #REQUIRED %Common.attrib;>
]]>
