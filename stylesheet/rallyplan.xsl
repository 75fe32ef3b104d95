<?xml version="1.0" encoding="UTF-8"?>
<!-- The route sheet: an event document shown as a printable page for riders and
     marshals. XSLT 1.0, so that every processor and browser that still applies
     stylesheets can use it. Missing elements leave empty cells. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="yes"
              doctype-system="about:legacy-compat"/>

  <!-- Set by rallyplan-sheet from its options; a browser gets the defaults. -->
  <xsl:param name="rows" select="''"/>
  <xsl:param name="first-row" select="0"/>
  <xsl:param name="late" select="60"/>
  <xsl:param name="min-gap" select="5"/>
  <xsl:param name="fuel-range" select="80"/>
  <xsl:param name="max-speed" select="60"/>
  <xsl:param name="format" select="'html'"/>

  <!-- The root is the document's first element, whatever its name. -->
  <xsl:template match="/">
    <xsl:apply-templates select="*[1]" mode="sheet"/>
  </xsl:template>

  <xsl:template match="*" mode="sheet">
    <xsl:variable name="title" select="normalize-space(header/title)"/>
    <html lang="en">
      <head>
        <meta name="viewport" content="width=device-width"/>
        <title>
          <xsl:choose>
            <xsl:when test="$title != ''"><xsl:value-of select="$title"/></xsl:when>
            <xsl:otherwise>Route sheet</xsl:otherwise>
          </xsl:choose>
        </title>
        <style>
          @page { size: A4; margin: 12mm; }
          html { background: #fff; color: #000; }
          body { font: 9pt/1.3 "DejaVu Sans", Arial, Helvetica, sans-serif; margin: 0 auto;
                 padding: 8px; max-width: 186mm; box-sizing: border-box;
                 overflow-wrap: anywhere; word-wrap: break-word; }
          h1 { font-size: 16pt; margin: 0 0 2px; }
          h2 { font-size: 11pt; margin: 14px 0 4px; }
          p { margin: 0 0 3px; }
          table { width: 100%; border-collapse: collapse; table-layout: fixed; margin-bottom: 6px; }
          th, td { border: 1px solid #000; padding: 2px 3px; vertical-align: top; text-align: left; }
          th { font-weight: bold; background: #e8e8e8; overflow-wrap: normal; }
          td.number, th.number { text-align: right; }
          td.time { white-space: nowrap; }
          thead { display: table-header-group; }
          tr { break-inside: avoid; page-break-inside: avoid; }
          tr.finish td { font-weight: bold; border-top-width: 2px; border-bottom-width: 2px; }
          @media print {
            body { padding: 0; max-width: none; }
            th { background: none; border-bottom: 2px solid #000; }
          }
        </style>
      </head>
      <body>
        <h1 class="title"><xsl:value-of select="header/title"/></h1>
        <p class="date"><xsl:value-of select="header/date"/></p>
        <xsl:if test="header/series">
          <p class="series">
            <xsl:text>Series: </xsl:text>
            <xsl:for-each select="header/series">
              <xsl:if test="position() > 1">, </xsl:if>
              <xsl:value-of select="."/>
            </xsl:for-each>
          </p>
        </xsl:if>
        <xsl:apply-templates select="checks/check[1]" mode="start"/>
        <xsl:if test="checks/check[position() > 1]">
          <h2>Checks</h2>
          <table class="checks">
            <colgroup>
              <col style="width: 4%"/><col style="width: 14%"/><col style="width: 5%"/>
              <col style="width: 6%"/><col style="width: 5%"/><col style="width: 5%"/>
              <col style="width: 7%"/><col style="width: 8%"/><col style="width: 12%"/>
              <col style="width: 6%"/><col style="width: 14%"/><col style="width: 14%"/>
            </colgroup>
            <thead>
              <tr>
                <th>No.</th><th>Where</th><th class="number">km</th>
                <th class="number">Total km</th><th class="number">km/h</th>
                <th class="number">Min</th><th>Opens</th><th>Fuel</th><th>Terrain</th>
                <th>TTs</th><th>Warnings</th><th>Finish</th>
              </tr>
            </thead>
            <tbody>
              <xsl:apply-templates select="checks/check[position() > 1]" mode="row"/>
            </tbody>
          </table>
        </xsl:if>
        <xsl:if test="fuel-location">
          <h2>Fuel dumps</h2>
          <table class="fuel-dumps">
            <colgroup><col style="width: 12%"/><col style="width: 88%"/></colgroup>
            <thead><tr><th>Fuel dump</th><th>How riders know it</th></tr></thead>
            <tbody>
              <xsl:for-each select="fuel-location">
                <tr><td><xsl:value-of select="fuel"/></td><td><xsl:value-of select="location"/></td></tr>
              </xsl:for-each>
            </tbody>
          </table>
        </xsl:if>
        <xsl:if test="tt-location">
          <h2>Timed tests</h2>
          <table class="tts">
            <colgroup><col style="width: 12%"/><col style="width: 88%"/></colgroup>
            <thead><tr><th>TT</th><th>Description</th></tr></thead>
            <tbody>
              <xsl:for-each select="tt-location">
                <tr>
                  <td><xsl:call-template name="joined"><xsl:with-param name="items" select="tt"/></xsl:call-template></td>
                  <td><xsl:value-of select="location"/></td>
                </tr>
              </xsl:for-each>
            </tbody>
          </table>
        </xsl:if>
      </body>
    </html>
  </xsl:template>

  <xsl:template match="check" mode="start">
    <p class="start">
      <xsl:text>Start opens at </xsl:text>
      <strong><xsl:value-of select="open"/></strong>
      <xsl:if test="normalize-space(location) != ''">
        <xsl:text>, </xsl:text><xsl:value-of select="location"/>
      </xsl:if>
    </p>
  </xsl:template>

  <xsl:template match="check" mode="row">
    <tr>
      <xsl:if test="finish">
        <xsl:attribute name="class">finish</xsl:attribute>
      </xsl:if>
      <td>
        <xsl:choose>
          <xsl:when test="starts-with(number, 'Check ')"><xsl:value-of select="substring-after(number, 'Check ')"/></xsl:when>
          <xsl:otherwise><xsl:value-of select="number"/></xsl:otherwise>
        </xsl:choose>
      </td>
      <td><xsl:value-of select="location"/></td>
      <td class="number"><xsl:value-of select="distance"/></td>
      <td class="number">
        <!-- Only distances that are numbers count. -->
        <xsl:variable name="so-far" select="sum((preceding-sibling::check | .)/distance[number(.) = number(.)])"/>
        <xsl:if test="distance"><xsl:value-of select="format-number($so-far, '0.##')"/></xsl:if>
      </td>
      <td class="number"><xsl:value-of select="average"/></td>
      <td class="number"><xsl:value-of select="time"/></td>
      <td class="time"><xsl:value-of select="open"/></td>
      <td>
        <xsl:value-of select="fuel"/>
        <xsl:if test="fuel/@position"> (<xsl:value-of select="fuel/@position"/>)</xsl:if>
      </td>
      <td><xsl:value-of select="description/general"/></td>
      <td><xsl:call-template name="joined"><xsl:with-param name="items" select="description/tt"/></xsl:call-template></td>
      <td>
        <xsl:for-each select="description/warning">
          <xsl:if test="position() > 1"><br/></xsl:if>
          <xsl:value-of select="."/>
        </xsl:for-each>
      </td>
      <td>
        <xsl:if test="finish">
          <xsl:value-of select="finish/grade"/>
          <xsl:text> finish: </xsl:text>
          <xsl:value-of select="finish/time"/>
          <xsl:text>, </xsl:text>
          <xsl:value-of select="finish/distance"/>
          <xsl:text> km</xsl:text>
        </xsl:if>
      </td>
    </tr>
  </xsl:template>

  <xsl:template name="joined">
    <xsl:param name="items"/>
    <xsl:for-each select="$items">
      <xsl:if test="position() > 1">, </xsl:if>
      <xsl:value-of select="."/>
    </xsl:for-each>
  </xsl:template>
</xsl:stylesheet>
