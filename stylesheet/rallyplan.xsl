<?xml version="1.0" encoding="UTF-8"?>
<!-- The event document as a browser shows it: the header, every check with the
     values rallyplan stored for it, and the lists of fuel dumps and TTs, in plain
     tables that print on A4. Nothing is worked out here; the route sheet with
     its plan warnings, chart and row times comes from rallyplan-sheet.

     Elements are looked up as rallyplan looks them up: the first of a name under
     its parent, under the document's first element whatever its name. Every
     stored text goes out through value-of, as text, never as markup. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="yes" doctype-system="about:legacy-compat"/>

  <xsl:variable name="event" select="/*[1]"/>
  <xsl:variable name="header" select="$event/header[1]"/>
  <xsl:variable name="checks" select="$event/checks[1]/check"/>

  <xsl:template match="/">
    <html lang="en">
      <head>
        <meta name="viewport" content="width=device-width"/>
        <title>
          <xsl:choose>
            <xsl:when test="normalize-space($header/title[1]) != ''"><xsl:value-of select="$header/title[1]"/></xsl:when>
            <xsl:otherwise>Event plan</xsl:otherwise>
          </xsl:choose>
        </title>
        <style>
          @page { size: A4; margin: 12mm 10mm; }
          html { background: #fff; color: #000; }
          body { font: 8pt/1.3 "DejaVu Sans", Arial, Helvetica, sans-serif; margin: 0 auto; padding: 6px;
                 max-width: 190mm; overflow-wrap: anywhere; }
          h1 { font-size: 15pt; margin: 0 0 2px; }
          h2 { font-size: 10pt; margin: 12px 0 3px; break-after: avoid; page-break-after: avoid; }
          p { margin: 0 0 2px; }
          table { width: 100%; border-collapse: collapse; table-layout: fixed; }
          th, td { border: 1px solid #000; padding: 1px 2px; vertical-align: top; text-align: left; }
          th { font-weight: bold; overflow-wrap: normal; }
          .number { text-align: right; }
          thead { display: table-header-group; }
          tr { break-inside: avoid; page-break-inside: avoid; }
          p.note { margin-top: 10px; font-size: 7pt; }
          @media print { body { padding: 0; max-width: none; } }
        </style>
      </head>
      <body>
        <h1 class="title"><xsl:value-of select="$header/title[1]"/></h1>
        <xsl:if test="$header/date">
          <p class="date"><xsl:value-of select="$header/date[1]"/></p>
        </xsl:if>
        <xsl:if test="$header/series">
          <p class="series">
            <xsl:text>Series: </xsl:text>
            <xsl:call-template name="joined"><xsl:with-param name="items" select="$header/series"/></xsl:call-template>
          </p>
        </xsl:if>
        <xsl:if test="$checks">
          <h2>Checks</h2>
          <xsl:call-template name="checks"/>
        </xsl:if>
        <xsl:if test="$event/fuel-location">
          <h2>Fuel dumps</h2>
          <table class="fuel-dumps">
            <colgroup><col style="width: 12%"/><col style="width: 88%"/></colgroup>
            <thead><tr><th>Fuel dump</th><th>How riders know it</th></tr></thead>
            <tbody>
              <xsl:for-each select="$event/fuel-location">
                <tr><td><xsl:value-of select="fuel[1]"/></td><td><xsl:value-of select="location[1]"/></td></tr>
              </xsl:for-each>
            </tbody>
          </table>
        </xsl:if>
        <xsl:if test="$event/tt-location">
          <h2>Timed tests</h2>
          <table class="tts">
            <colgroup><col style="width: 12%"/><col style="width: 88%"/></colgroup>
            <thead><tr><th>TT</th><th>Description</th></tr></thead>
            <tbody>
              <xsl:for-each select="$event/tt-location">
                <tr>
                  <td><xsl:call-template name="joined"><xsl:with-param name="items" select="tt"/></xsl:call-template></td>
                  <td><xsl:value-of select="location[1]"/></td>
                </tr>
              </xsl:for-each>
            </tbody>
          </table>
        </xsl:if>
        <p class="note">The plan as rallyplan stored it. rallyplan-sheet makes the route sheet from it,
          with the plan warnings, the chart of the day and the times of every row of riders.</p>
      </body>
    </html>
  </xsl:template>

  <!-- One row per check, the start check first, each cell a stored value. -->
  <xsl:template name="checks">
    <table class="checks">
      <colgroup>
        <col style="width: 9%"/><col style="width: 6%"/><col style="width: 5%"/><col style="width: 5%"/>
        <col style="width: 5%"/><col style="width: 14%"/><col style="width: 8%"/><col style="width: 5%"/>
        <col style="width: 14%"/><col style="width: 10%"/><col style="width: 7%"/><col style="width: 6%"/>
        <col style="width: 6%"/>
      </colgroup>
      <thead>
        <tr>
          <th>Check</th><th>Opens</th><th class="number">km</th><th class="number">km/h</th>
          <th class="number">Min</th><th>Location</th><th>Fuel</th><th>TTs</th><th>Notes</th>
          <th>Terrain</th><th>Finish</th><th>Total time</th><th class="number">Total km</th>
        </tr>
      </thead>
      <tbody>
        <xsl:for-each select="$checks">
          <tr>
            <td><xsl:value-of select="number[1]"/></td>
            <td><xsl:value-of select="open[1]"/></td>
            <td class="number"><xsl:value-of select="distance[1]"/></td>
            <td class="number"><xsl:value-of select="average[1]"/></td>
            <td class="number"><xsl:value-of select="time[1]"/></td>
            <td><xsl:value-of select="location[1]"/></td>
            <td>
              <xsl:value-of select="fuel[1]"/>
              <xsl:if test="fuel[1]/@position">
                <xsl:value-of select="concat(' (', fuel[1]/@position, ')')"/>
              </xsl:if>
            </td>
            <td><xsl:call-template name="joined"><xsl:with-param name="items" select="description[1]/tt"/></xsl:call-template></td>
            <td>
              <xsl:for-each select="description[1]/warning">
                <xsl:if test="position() > 1"><br/></xsl:if>
                <xsl:value-of select="."/>
              </xsl:for-each>
            </td>
            <td><xsl:value-of select="description[1]/general[1]"/></td>
            <td><xsl:value-of select="finish[1]/grade[1]"/></td>
            <td><xsl:value-of select="finish[1]/time[1]"/></td>
            <td class="number"><xsl:value-of select="finish[1]/distance[1]"/></td>
          </tr>
        </xsl:for-each>
      </tbody>
    </table>
  </xsl:template>

  <xsl:template name="joined">
    <xsl:param name="items"/>
    <xsl:for-each select="$items">
      <xsl:if test="position() > 1">, </xsl:if>
      <xsl:value-of select="."/>
    </xsl:for-each>
  </xsl:template>
</xsl:stylesheet>
